// Questions about the tags of the open application's object table: whether a tag exists, its
// attributes, and the tags whose names begin with a text. Each tag object made here is destroyed
// exactly once, and the object table's selection is ended on every way out.
#include "com/array.h"
#include "com/basic.h"
#include "com/error.h"
#include "sessions/cQorv6.h"
#include "tables/tag_object.h"

namespace cdbserver {

using com::Variant;

namespace {

// ReturnMatchingTagsAsArray puts this in place of a maximum of -1, so its loop tests one bound in
// either case.
constexpr int32_t no_limit = 999999999;

}  // namespace

// TagAttributes is cleared even for an empty name; otherwise it is left holding the name asked
// for, and no attributes are read into it.
bool cQorv6::TagExists(const std::string &tag_name) {
  TagAttributes->Clear();
  if (tag_name.empty()) return false;
  int32_t object_table = 0;
  CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
  // Ends any selection still standing on the object table, so that ObjSelectBegin starts from a
  // clean state.
  CfgStatus("ObjSelectEnd", object_table);
  TagObject tag(*this);
  TagAttributes->put_TagName(tag_name);
  CfgStatus("ObjSelectBegin", object_table);
  const bool found = CfgStatus("ObjSelectName", object_table, TagAttributes->get_TagName(), tag.tag) == 0;
  CfgStatus("ObjSelectEnd", object_table);
  return found;
}

// The answer is the text of TagAttributes: filled from the stored tag when it is found, otherwise
// cleared except for the name. Callers tell the two apart by exists, which stays false on every
// early return.
std::string cQorv6::GetTagAttributes(const std::string &tag_name, bool &exists) {
  TagAttributes->Clear();
  TagAttributes->put_TagName(tag_name);
  exists = false;
  int32_t object_table = 0;
  const int32_t got = CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
  CfgStatus("ObjSelectEnd", object_table);
  if (got != 0) {
    CfgStatus("ObjSelectEnd", object_table);
    return TagAttributes->get_AttributeText();
  }
  TagObject tag(*this);
  if (!tag.made()) {
    CfgStatus("ObjSelectEnd", object_table);
    return TagAttributes->get_AttributeText();
  }
  CfgStatus("ObjSelectBegin", object_table);
  exists = CfgStatus("ObjSelectName", object_table, TagAttributes->get_TagName(), tag.tag) == 0;
  CfgStatus("ObjSelectEnd", object_table);
  // The selection is already ended here; the attributes are read from the tag object, which lives
  // until the function returns.
  return exists ? FillTagAttributes(tag.tag) : TagAttributes->get_AttributeText();
}

// Gives the name as the library stores it, not the text passed in, and an empty string when any
// step before that fails.
std::string cQorv6::RetrieveTag(const std::string &tag_name) {
  if (tag_name.empty()) return std::string();
  int32_t object_table = 0;
  const int32_t got = CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
  CfgStatus("ObjSelectEnd", object_table);
  if (got != 0) return std::string();
  TagObject tag(*this);
  std::string stored;
  if (tag.made() && CfgStatus("ObjSelectBegin", object_table) == 0 &&
      CfgStatus("ObjSelectName", object_table, tag_name, tag.tag) == 0) {
    stored = StoredTagAttribute(tag.tag, Constants.QVCFGTAG_ATTR_NAME);
  }
  CfgStatus("ObjSelectEnd", object_table);
  return stored;
}

// The result is an array (0 To 3, 0 To n) with name, type and attribute text in rows 1 to 3 and
// the tags from column 1. An upper bound of 0 in the second dimension means that nothing matched.
Variant cQorv6::ReturnMatchingTagsAsArray(std::string &qvapp, const std::string &tag_name,
                                          const Variant &matching_domain, const Variant &matching_type_list,
                                          int32_t maximum) {
  const int32_t limit = maximum == -1 ? no_limit : maximum;
  Variant types;
  if (!matching_type_list.is_missing()) {
    const std::string list = com::CStr(matching_type_list);
    if (list.empty()) {
      // An empty list still filters: types gets the empty text as element 1, whereas a missing
      // argument turns the type test off.
      com::Array one(com::VarType::Variant, {{0, 1}});
      one.set({1}, Variant(std::string()));
      types = Variant(std::move(one));
    } else {
      types = Strings->Split(list, Variant(","));
    }
  }
  com::Array found(com::VarType::Variant, {{0, 3}, {0, 0}});
  if (com::Trim(tag_name).empty() || com::Trim(qvapp).empty()) return Variant(std::move(found));

  OpenQvapp(qvapp);
  int32_t object_table = 0;
  const int32_t got = CfgStatus("ObjGetCdb", CfgSession, Variant::ref(object_table));
  CfgStatus("ObjSelectEnd", object_table);
  // Declared outside the try block, so that on every way out ObjSelectEnd runs before the tag
  // object is destroyed.
  TagObject tag(*this);
  if (got != 0 || !tag.made() || CfgStatus("ObjSelectBegin", object_table) != 0) {
    CfgStatus("ObjSelectEnd", object_table);
    return Variant(std::move(found));
  }
  const std::string domain_wanted =
      matching_domain.is_missing() ? std::string() : com::UCase(com::CStr(matching_domain));
  try {
    // Without a tag of exactly that name the tag object holds the next one in name order, so the
    // listing starts where the selection was positioned, whatever the answer.
    CfgStatus("ObjSelectName", object_table, tag_name, tag.tag);
    int32_t status = 0, n = 0;
    const CfgConstants &c = Constants;
    while (status == 0 && n < limit) {
      const std::string name = StoredTagAttribute(tag.tag, c.QVCFGTAG_ATTR_NAME);
      // Names come in order, so the first one without the prefix ends the listing: PU takes PUMP1
      // and PUMP2 and stops at TANK1. The comparison is case-sensitive.
      if (name.compare(0, tag_name.size(), tag_name) != 0) break;
      const std::string domain = StoredTagAttribute(tag.tag, c.QVCFGTAG_ATTR_DOMAIN);
      const std::string type = StoredTagAttribute(tag.tag, c.QVCFGTAG_ATTR_TYPE);
      // Only the first character of the stored domain is compared, so a wanted domain of two
      // characters matches no tag.
      const bool domain_matches = domain_wanted.empty() || domain_wanted == com::UCase(domain.substr(0, 1));
      const bool type_matches = matching_type_list.is_missing() || Strings->ArrayContains(types, type);
      if (domain_matches && type_matches) {
        // n moves only when a tag is accepted, so the limit counts matches and not tags visited.
        // The first match finds an upper bound of 0 and goes to column 1.
        n = found.ubound(2) + 1;
        found.redim_preserve({{0, 3}, {0, n}});
        found.set({1, n}, Variant(name));
        found.set({2, n}, Variant(type));
        TagAttributes->put_TagName(name);  // the filling leaves the name as it was
        found.set({3, n}, Variant(FillTagAttributes(tag.tag)));
      }
      status = CfgStatus("ObjSelectNext", object_table, tag.tag);
    }
  } catch (const com::Error &) {
    CfgStatus("ObjSelectEnd", object_table);
    throw;
  }
  CfgStatus("ObjSelectEnd", object_table);
  return Variant(std::move(found));
}

}  // namespace cdbserver
