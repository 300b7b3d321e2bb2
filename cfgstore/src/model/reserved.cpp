/*
 * Keeps one process-wide record for each of four fixed AC files and takes them through load, link,
 * unlink and free. Loading fills the definitions and marks their first tables; linking then hands
 * these same records to a map, which does not own them. They should therefore be unlinked from a
 * map before they are freed.
 */
#include "model/reserved.h"

#include <array>
#include <iterator>

#include "acfile/ac_parse.h"
#include "model/acdef.h"
#include "model/acmap.h"
#include "msg_catalogue.h"
#include "table/msgbox.h"
#include "model/qv6_compat.h"

namespace {

// The definition lives inside the record, so its address stays the same across loading and
// freeing.
struct Reserved {
  const char* file_name;
  const char* missing_key;  // shown when the file cannot be read
  uint32_t mark;
  QVCFG_ACDEF definition;
  bool loaded;
};

// Indexed by ReservedAc.
std::array<Reserved, 4> reserved{{
    {"xref.ac", "noacxref", CDB_RSVD_XREF, {}, false},
    {"object.ac", "noactag", CDB_RSVD_OBJECT, {}, false},
    {"type.ac", "noactype", CDB_RSVD_TYPE, {}, false},
    {"domain.ac", "noacdom", CDB_RSVD_DOMAIN, {}, false},
}};

// The enum value is the array index, so the enumerators and the rows of reserved must stay in the
// same order.
Reserved& slot(ReservedAc which) { return reserved[static_cast<size_t>(which)]; }

constexpr ReservedAc kLoadOrder[] = {ReservedAc::xref, ReservedAc::object, ReservedAc::type,
                                     ReservedAc::domain};
// Differs from the load order: type goes in before object.
constexpr ReservedAc kLinkOrder[] = {ReservedAc::xref, ReservedAc::type, ReservedAc::object,
                                     ReservedAc::domain};

const char* const kObjectColumns[] = {
    "TAGNAME",   "TAGTYPE", "TAGDESCR", "TASKNAME",  "TAGDEFAULT", "TAGSEGMENT", "TAGOFFSET",
    "TAGSIZE",   "TAGFLAGS", "TAGDOMAIN", "TAGDIMEN", "TAGMSGLEN", "TAGPERWHEN", "TAGCHGBITS"};
const char* const kTypeColumns[] = {"SEGTYPE",    "SEGTYPENBR", "SEGSEGMENT", "SEGSIZE",
                                    "SEGELEMLEN", "SEGELEMCNT", "SEGDOMAIN",  "SEGDELCNT"};
const char* const kTypeCompatColumns[] = {"SEGTYPE",    "SEGTYPENBR", "SEGSEGMENT", "SEGSIZE",
                                          "SEGELEMSIZ", "SEGELEMCNT", "SEGDOMAIN",  "SEGDELCNT"};
const char* const kXrefColumns[] = {"XREFNAME",   "XREFDIMEN",  "XREFDOMAIN",
                                    "XREFTASK",   "XREFCTNAME", "XREFTBLNAM",
                                    "XREFRECID",  "XREFCOLUMN", "XREFSUBRID"};
const char* const kDomainColumns[] = {"DMNNAME", "DMNPARENT", "DMNINST", "DMNPERWHEN",
                                      "DMNCHGBITS"};

}  // namespace

QVCFG_ACDEF* reserved_acdef(ReservedAc which) { return &slot(which).definition; }

bool reserved_loaded(ReservedAc which) { return slot(which).loaded; }

uint32_t reserved_mark(ReservedAc which) { return slot(which).mark; }

const char* const* reserved_columns(ReservedAc which, int32_t* count) {
  switch (which) {
    case ReservedAc::object:
      *count = static_cast<int32_t>(std::size(kObjectColumns));
      return kObjectColumns;
    case ReservedAc::type:
      *count = static_cast<int32_t>(std::size(kTypeColumns));
      // Both type lists have eight entries and differ only in the fifth, so the count set above
      // fits either.
      return qv6_compat_uses_segelemsiz() ? kTypeCompatColumns : kTypeColumns;
    case ReservedAc::xref:
      *count = static_cast<int32_t>(std::size(kXrefColumns));
      return kXrefColumns;
    case ReservedAc::domain:
      break;
  }
  *count = static_cast<int32_t>(std::size(kDomainColumns));
  return kDomainColumns;
}

int32_t reserved_load(const char* install_dir) {
  for (ReservedAc which : kLoadOrder) {
    Reserved& ac = slot(which);
    // A repeated call, as after a failure, goes on with the records not yet read.
    if (ac.loaded) continue;
    if (ac_read_file(install_dir, ac.file_name, &ac.definition) != 0) {
      cfg_msg_error(msg_text(ac.missing_key));
      return -1;
    }
    ac.loaded = true;
    // A file without tables still counts as loaded; there is then no table to mark.
    if (ac.definition.first_cdb != nullptr) ac.definition.first_cdb->flags |= ac.mark;
  }
  return 0;
}

int32_t reserved_link(QVCFG_ACMAP* map) {
  for (ReservedAc which : kLinkOrder) {
    // A record that is not loaded is passed over without an error. The first failed link ends the
    // loop, and the links made before it stay.
    if (slot(which).loaded && acmap_link(map, &slot(which).definition, 0) == nullptr) return -1;
  }
  return 0;
}

void reserved_unlink(QVCFG_ACMAP* map) {
  // Unlike linking, this also runs for records that were not loaded.
  for (ReservedAc which : kLinkOrder) acmap_unlink(map, &slot(which).definition);
}

int32_t reserved_free() {
  for (Reserved& ac : reserved) {
    acdef_free(&ac.definition);  // also a record whose reading failed: it kept its file name
    ac.loaded = false;
  }
  return 0;
}
