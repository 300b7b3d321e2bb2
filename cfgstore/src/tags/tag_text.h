// Reference texts of the tag database: splitting a reference into its name and subscripts,
// rebuilding a reference for a renamed tag, and the dimension-list helpers of the tag checks.
#pragma once

#include <cstdint>

struct QVCFG_TAG;

// Name (node, name and extension, 33 characters) and subscripts (17 characters) of a
// reference; 0, or -1 when it is no tag reference (the buffers then hold the fallback split).
int32_t tagref_split(const char* reference, char* name, char* subscripts);
// The reference to the new tag that replaces one named reference_name with subscripts, into
// buffer (length characters with the terminator); member says the reference names a member of
// the structure being renamed. 0, or -1 when a part cannot be parsed or the result does not fit.
int32_t tagref_rebuild(const QVCFG_TAG* tag, const char* reference_name, const char* subscripts,
                       int32_t member, char* buffer, int32_t length);
// 0 when the subscripts address one element of the dimension list, else -1.
int32_t tagref_subscripts_fit(const char* dims, const char* subscripts);
// The sizes of a dimension list into sizes (room for size values); the count, or -1.
int32_t dims_list_count(const char* dims, uint16_t* sizes, int32_t size);
// The values of a subscript text into values; the count, or -1.
int32_t subscripts_list_count(const char* subscripts, uint16_t* values, int32_t size);
// 0 with the element count stored (when count_out is given) when the sizes make a valid
// array, else -1.
int32_t dims_count_valid(const uint16_t* sizes, int32_t count, int32_t* count_out);
// The element count of a dimension list: 1 for an empty, malformed or over-long list, 0 when
// the product is not valid.
int32_t tagdims_element_count(const char* dims);
