/*
 * Defines the class records from which objects of six types of the library can be created. Each
 * record ties a registration, made of a class identifier and a class name, to the function that
 * makes an object of that type.
 */
#include "instances/instance_classes.h"

#include "instances/AOIObjectData.h"
#include "instances/AOTVarInstance.h"
#include "instances/AOTVarInstances.h"
#include "instances/IObject.h"
#include "instances/IObjects.h"
#include "instances/Instances.h"
#include "model/model_classes.h"

namespace templatelib {

// The name and the type given to create_object must agree, as the compiler does not compare them.
// Each identifier must be unique and stay unchanged, since COM clients find a class by it.
const com::ClassInfo tvar_instance_class{
    registration(com::Guid::of("{F16C27BC-D2A1-4E44-9208-33966EE50AC5}"), "AOTVarInstance"),
    &com::create_object<AOTVarInstance>};
const com::ClassInfo tvar_instances_class{
    registration(com::Guid::of("{87CB668E-3F24-4EEB-8FA3-37729C8AB1DE}"), "AOTVarInstances"),
    &com::create_object<AOTVarInstances>};
const com::ClassInfo object_data_class{
    registration(com::Guid::of("{7700438A-BB06-488E-B172-53EC7F4D6187}"), "AOIObjectData"),
    &com::create_object<AOIObjectData>};
const com::ClassInfo iobject_class{
    registration(com::Guid::of("{1F9D80BB-D333-4166-B9A3-9FEAF2F1AD88}"), "IObject"),
    &com::create_object<IObject>};
const com::ClassInfo instances_class{
    registration(com::Guid::of("{A0FDAEE5-3ABB-4572-9CDE-453996BAF18D}"), "Instances"),
    &com::create_object<Instances>};
const com::ClassInfo iobjects_class{
    registration(com::Guid::of("{F19DF5A2-EDA1-4F95-9747-2A078930B33A}"), "IObjects"),
    &com::create_object<IObjects>};

}  // namespace templatelib
