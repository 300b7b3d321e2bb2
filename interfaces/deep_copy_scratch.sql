-- The scratch database of a deep copy: an SQLite 3 file that the client makes before the call and
-- names to the server. The server empties Records at the start, fills it with one row per copied
-- record and leaves those rows there; other tables of the file are left alone.
--   Level: 16-bit; RowNumber and Sequence: 32-bit; Sequence NULL for a table without sequence field.
--   FieldValues, SelectionValues, FieldAttributes: name=value items joined by ",", names and
--   values with "," and "=" escaped as %2C and %3D, and a "%" before two hex digits as %25 (a
--   value without them keeps its bytes).
CREATE TABLE Records (CDBName TEXT COLLATE NOCASE, Level INTEGER, FieldValues TEXT COLLATE NOCASE, SelectionValues TEXT COLLATE NOCASE, FieldAttributes TEXT COLLATE NOCASE, RowNumber INTEGER, Sequence INTEGER);
