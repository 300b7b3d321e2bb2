/*
 * Publishes the members of five COM interfaces as tables that pair each member's name with its
 * dispatch id, so that a caller working by name or number can be led to the C++ method. The tables
 * hold no logic or mutable state; the work lies with whichever class implements the interface. Ids
 * are scoped to their interface: 0x60030000 is Split, FileExists, NewGuid or BuildPromptPage
 * depending on the table. Methods here take ids from 0x60030000 and the property getters of
 * IQorvIcons take theirs from 0x68030000.
 */
#include "interfaces/string_processing.h"

namespace qv {

// The ids are hexadecimal and run without a gap in table order, from 0x60030000 for Split to
// 0x60030019 for ArrayIndex, so 0x60030009 is followed by 0x6003000A and the next free one is
// 0x6003001A. COM clients may have an id built in, so renumbering or reusing one sends their calls
// to another member. Where com::required appears, its count is part of the calling contract too:
// raising it breaks callers that leave out the later arguments.
QV_COM_TABLE(IStringProcessing,
             QV_COM_METHOD(IStringProcessing, Split, 0x60030000, com::required(1)),
             QV_COM_METHOD(IStringProcessing, Join, 0x60030001, com::required(1)),
             QV_COM_METHOD(IStringProcessing, ArrayContains, 0x60030002),
             QV_COM_METHOD(IStringProcessing, RemoveTrailingDelimiter, 0x60030003, com::required(1)),
             QV_COM_METHOD(IStringProcessing, ReplaceAll, 0x60030004),
             QV_COM_METHOD(IStringProcessing, Smallest, 0x60030005),
             QV_COM_METHOD(IStringProcessing, Largest, 0x60030006),
             QV_COM_METHOD(IStringProcessing, BuildItems, 0x60030007),
             QV_COM_METHOD(IStringProcessing, ItemsToArray, 0x60030008),
             QV_COM_METHOD(IStringProcessing, ArrayToItems, 0x60030009),
             QV_COM_METHOD(IStringProcessing, LookupValue, 0x6003000A, com::required(2)),
             QV_COM_METHOD(IStringProcessing, FindInRow, 0x6003000B),
             QV_COM_METHOD(IStringProcessing, Escape, 0x6003000C, com::required(1)),
             QV_COM_METHOD(IStringProcessing, Unescape, 0x6003000D),
             QV_COM_METHOD(IStringProcessing, ToText, 0x6003000E),
             QV_COM_METHOD(IStringProcessing, CleanPath, 0x6003000F),
             QV_COM_METHOD(IStringProcessing, ContainsAnyOf, 0x60030010),
             QV_COM_METHOD(IStringProcessing, PathSplit, 0x60030011, com::required(1)),
             QV_COM_METHOD(IStringProcessing, ScanVariables, 0x60030012, com::required(1)),
             QV_COM_METHOD(IStringProcessing, UnionLists, 0x60030013, com::required(2)),
             QV_COM_METHOD(IStringProcessing, ParseFieldList, 0x60030014, com::required(1)),
             QV_COM_METHOD(IStringProcessing, ParseAttributeList, 0x60030015),
             QV_COM_METHOD(IStringProcessing, FilterPathCharacters, 0x60030016),
             QV_COM_METHOD(IStringProcessing, ParseErrorText, 0x60030017),
             QV_COM_METHOD(IStringProcessing, CountOf, 0x60030018),
             QV_COM_METHOD(IStringProcessing, ArrayIndex, 0x60030019))

QV_COM_TABLE(IFileRoutines,
             QV_COM_METHOD(IFileRoutines, FileExists, 0x60030000),
             QV_COM_METHOD(IFileRoutines, BaseName, 0x60030001),
             QV_COM_METHOD(IFileRoutines, DirectoryName, 0x60030002),
             QV_COM_METHOD(IFileRoutines, NormalisePath, 0x60030003),
             QV_COM_METHOD(IFileRoutines, Extension, 0x60030004),
             QV_COM_METHOD(IFileRoutines, ChooseFile, 0x60030005),
             QV_COM_METHOD(IFileRoutines, ReadTextFile, 0x60030006),
             QV_COM_METHOD(IFileRoutines, CopyFile, 0x60030007),
             QV_COM_METHOD(IFileRoutines, RenameFile, 0x60030008),
             QV_COM_METHOD(IFileRoutines, DeleteFile, 0x60030009),
             QV_COM_METHOD(IFileRoutines, WriteTextFile, 0x6003000A))

QV_COM_TABLE(IGuidLib,
             QV_COM_METHOD(IGuidLib, NewGuid, 0x60030000),
             QV_COM_METHOD(IGuidLib, IsGuid, 0x60030001))

QV_COM_TABLE(IHTMLGenerate, QV_COM_METHOD(IHTMLGenerate, BuildPromptPage, 0x60030000))

QV_COM_TABLE(IQorvIcons,
             QV_COM_GET(IQorvIcons, Count, 0x68030000),
             QV_COM_GET(IQorvIcons, Key, 0x68030001),
             QV_COM_GET(IQorvIcons, Picture, 0x68030002),
             QV_COM_GET(IQorvIcons, MaskColor, 0x68030003))

}  // namespace qv
