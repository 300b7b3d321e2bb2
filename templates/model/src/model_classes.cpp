/*
 * Ties the library's model classes to their class IDs, names and creating functions. The
 * registration helper fills in the part that the entries share, and each ClassInfo constant pairs
 * its result with create_object for one class. The server class builds its own entry with the same
 * helper in its own source file.
 */
#include "model/model_classes.h"

#include "model/AOObject.h"
#include "model/AOObjects.h"
#include "model/AOProperties.h"
#include "model/AOProperty.h"
#include "model/AOTVariable.h"
#include "model/AOTVariables.h"

namespace templatelib {

// The programmatic ID is derived from the name: "AOObject" gives "TemplateLib.AOObject". Renaming
// a class here therefore changes the ID by which clients create it.
com::ClassRegistration registration(const com::Guid &clsid, const char *name) {
  return {.clsid = clsid,
          .description = name,
          .progid = std::string("TemplateLib.") + name,
          .typelib = library_typelib};
}

// COM clients find a class by its class ID, so these values must stay as they are once clients use
// them.
const com::ClassInfo object_class{registration(com::Guid::of("{520AD41A-4CFB-49F8-98DC-6B475B069B7B}"), "AOObject"),
                                  &com::create_object<AOObject>};
const com::ClassInfo objects_class{registration(com::Guid::of("{C811FBE8-1D07-41E3-B914-4DCFECEC159F}"), "AOObjects"),
                                   &com::create_object<AOObjects>};
const com::ClassInfo property_class{registration(com::Guid::of("{36571AE3-7E74-47F7-AC88-F49CAECA2295}"), "AOProperty"),
                                    &com::create_object<AOProperty>};
const com::ClassInfo properties_class{registration(com::Guid::of("{946278AD-11D1-4B8D-BC5B-92FD14976EF7}"), "AOProperties"),
                                      &com::create_object<AOProperties>};
const com::ClassInfo variable_class{registration(com::Guid::of("{E295982A-249B-49FB-B778-E3C36E8DDC71}"), "AOTVariable"),
                                    &com::create_object<AOTVariable>};
const com::ClassInfo variables_class{registration(com::Guid::of("{AC520E38-00CA-469D-A0D7-CC93785ED8B2}"), "AOTVariables"),
                                     &com::create_object<AOTVariables>};

}  // namespace templatelib
