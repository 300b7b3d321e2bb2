/*
 * Adapts library functions whose shape does not suit the method table: buffer readers become
 * functions that fill or return a std::string, and a status becomes a Boolean or a text. Two retry
 * loops do the buffer work, one doubling the length and one using the length the library asks for.
 * Closing a session and counting handles also go through the shared HandleMap.
 */
#include "wrappers.h"

#include <cstring>
#include <functional>
#include <vector>

#include "handle_map.h"

namespace tablecontrol {
namespace {

constexpr int32_t first_length = 256;
constexpr int32_t longest_text = 1 << 24;

// Calls read(buffer, length) with a buffer of length characters (one more, zeroed, so that the
// text always ends) until the text leaves room in it: a reader that copies at most length - 1
// characters has then given all of it.
int32_t read_whole(const std::function<int32_t(char *, int32_t)> &read, std::string &text) {
  // Lengths run 256, 512 and so on up to 1 << 24, where the loop ends, so the doubling cannot
  // overflow.
  for (int32_t length = first_length;; length *= 2) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    int32_t status = read(buffer.data(), length);
    size_t got = ::strnlen(buffer.data(), static_cast<size_t>(length));
    // With length 256, a text of 254 characters is accepted, but 255 may have been cut and is read
    // again with 512. At the longest length the text is taken as it is.
    if (status < 0 || got + 1 < static_cast<size_t>(length) || length >= longest_text) {
      text.assign(buffer.data(), got);
      return status;
    }
  }
}

// The help readers answer the length they need when the buffer is shorter.
std::string read_help(const std::function<int32_t(char *, int32_t)> &read) {
  int32_t length = first_length;
  for (;;) {
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    int32_t status = read(buffer.data(), length);
    if (status == 0) return std::string(buffer.data());
    // Only a length above the present one is followed, so each round grows and the loop must end:
    // 300 after 256 retries, 300 again gives up with "".
    if (status < 0 || status <= length || status > longest_text) return std::string();
    length = status;
  }
}

}  // namespace

int32_t close_session(QVCFG_SESS **session) {
  int32_t status = qvCfgSess_close(session);
  // After a failed close the session's handles must keep working, so they are forgotten only on
  // success.
  if (status == QVCFG_E_GOOD) HandleMap::instance().forget_session();
  return status;
}

bool define_value(const char *name, int32_t *value) { return qvCfg_get_define_value(name, value) == QVCFG_E_GOOD; }

int32_t field_value(QVCFG_FLD *field, std::string *text) {
  return read_whole([&](char *buffer, int32_t length) { return qvCfgFld_get_value(field, buffer, length); }, *text);
}

int32_t selection_value(QVCFG_SELFLD *selection, std::string *text) {
  return read_whole([&](char *buffer, int32_t length) { return qvCfgSel_get_value(selection, buffer, length); },
                    *text);
}

int32_t domain_value(QVCFG_DOMFLD *domain, std::string *text) {
  return read_whole([&](char *buffer, int32_t length) { return qvCfgDom_get_value(domain, buffer, length); },
                    *text);
}

int32_t row_id_value(QVCFG_FLD *row_id, std::string *text) {
  return read_whole([&](char *buffer, int32_t length) { return qvCfgRowID_get_value(row_id, buffer, length); },
                    *text);
}

// The status is dropped: a read that fails without writing answers "", because the buffer starts
// zeroed.
std::string tag_attribute(QVCFG_TAG *tag, int32_t attribute) {
  std::string text;
  read_whole([&](char *buffer, int32_t length) { return qvCfgTag_get_attrval(tag, attribute, buffer, length); },
             text);
  return text;
}

std::string xref_attribute(QVCFG_XREF *xref, int32_t attribute) {
  std::string text;
  read_whole([&](char *buffer, int32_t length) { return qvCfgXREF_get_attrval(xref, attribute, buffer, length); },
             text);
  return text;
}

std::string field_help(QVCFG_CDB *table, QVCFG_FLD *field) {
  return read_help([&](char *buffer, int32_t length) { return qvCfgCDB_help_fld(table, field, buffer, length); });
}

std::string table_help(QVCFG_CDB *table) {
  return read_help([&](char *buffer, int32_t length) { return qvCfgCDB_help_table(table, buffer, length); });
}

const char *text_path(QVCFG_TEXT *entry) {
  const char *path = nullptr;
  return qvCfgText_get_filepath(entry, &path) == QVCFG_E_GOOD ? path : "";
}

int32_t handle_count(const char *kind) {
  // An empty name counts the handles of all kinds; an unknown one answers an error, not 0.
  if (*kind == '\0') return HandleMap::instance().count(std::nullopt);
  std::optional<Kind> named = kind_named(kind);
  return named ? HandleMap::instance().count(named) : QVCFG_E_INVARG;
}

}  // namespace tablecontrol
