/*
 * Assigns dispatch ids to the field, field collection and tag attribute interfaces. Each of the
 * three gives one property DISPID_VALUE, which makes it the default member that automation clients
 * reach by naming just the object: Name, Item and AttributeText. IFields also places NewEnum under
 * DISPID_NEWENUM, the id clients ask for when they loop over a collection with For Each.
 */
#include "interfaces/fields.h"

namespace qv {

// The ids are hexadecimal, so 0x6803000F is followed by 0x68030010, and the last digits run on
// into the methods: ValueKind ends in 11 and KeyToken in 12. Value and KeyLabels are the only
// members with a LET entry; the other properties are read-only through this table.
QV_COM_TABLE(IField,
             QV_COM_GET(IField, Name, com::DISPID_VALUE),
             QV_COM_GET(IField, Value, 0x68030001),
             QV_COM_LET(IField, Value, 0x68030001),
             QV_COM_GET(IField, TypeName, 0x68030002),
             QV_COM_GET(IField, Size, 0x68030003),
             QV_COM_GET(IField, Precision, 0x68030004),
             QV_COM_GET(IField, KeyFile, 0x68030005),
             QV_COM_GET(IField, DefaultValue, 0x68030006),
             QV_COM_GET(IField, LowLimit, 0x68030007),
             QV_COM_GET(IField, HighLimit, 0x68030008),
             QV_COM_GET(IField, Flags, 0x68030009),
             QV_COM_GET(IField, KeyValues, 0x6803000A),
             QV_COM_GET(IField, TagTypes, 0x6803000B),
             QV_COM_GET(IField, DefaultTagType, 0x6803000C),
             QV_COM_GET(IField, Title, 0x6803000D),
             QV_COM_GET(IField, TitleWidth, 0x6803000E),
             QV_COM_GET(IField, KeyLabels, 0x6803000F),
             QV_COM_LET(IField, KeyLabels, 0x6803000F),
             QV_COM_GET(IField, UpperCase, 0x68030010),
             QV_COM_METHOD(IField, ValueKind, 0x60030011, com::required(0)),
             QV_COM_METHOD(IField, KeyToken, 0x60030012))

QV_COM_TABLE(IFields,
             QV_COM_METHOD(IFields, Add, 0x60030000),
             QV_COM_GET(IFields, Item, com::DISPID_VALUE),
             QV_COM_GET(IFields, Count, 0x68030001),
             QV_COM_GET(IFields, NewEnum, com::DISPID_NEWENUM))

QV_COM_TABLE(ITagAttributes,
             QV_COM_METHOD(ITagAttributes, Clear, 0x60030000),
             QV_COM_GET(ITagAttributes, TagName, 0x68030001),
             QV_COM_LET(ITagAttributes, TagName, 0x68030001),
             QV_COM_GET(ITagAttributes, TypeName, 0x68030002),
             QV_COM_LET(ITagAttributes, TypeName, 0x68030002),
             QV_COM_GET(ITagAttributes, TypeNumber, 0x68030003),
             QV_COM_METHOD(ITagAttributes, TypeNameOf, 0x60030004),
             QV_COM_GET(ITagAttributes, AttributeText, com::DISPID_VALUE),
             QV_COM_LET(ITagAttributes, AttributeText, com::DISPID_VALUE))

}  // namespace qv
