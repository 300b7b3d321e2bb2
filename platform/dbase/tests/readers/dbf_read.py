#!/usr/bin/python3
# Prints a data file as Debian's python3-dbf reads it: one line per column ("NAME C 12 0"), a
# line "--", then one line per record: the deletion flag (0 or 1) and each value, joined by "|".
# Texts lose their trailing blanks, dates print as YYYY-MM-DD ("blank" when empty).
# Usage: dbf_read.py <data file>  (any extension: the module wants ".dbf", so a link is used)
import os
import sys
import tempfile

import dbf


def show(value):
    if value is None:
        return 'blank'
    if isinstance(value, str):
        return value.rstrip(' ')
    if hasattr(value, 'isoformat'):
        return value.isoformat()
    return str(value)


def main(path):
    sys.stdout.reconfigure(encoding='utf-8')
    with tempfile.TemporaryDirectory() as work:
        link = os.path.join(work, 'table.dbf')
        os.symlink(os.path.abspath(path), link)
        table = dbf.Table(link, codepage='cp1252')
        table.open(dbf.READ_ONLY)
        for name in table.field_names:
            info = table.field_info(name)
            print(name.upper(), chr(info.field_type), info.length, info.decimal)
        print('--')
        for record in table:
            values = [('1' if dbf.is_deleted(record) else '0')] + [show(v) for v in record]
            print('|'.join(values))
        table.close()


if __name__ == '__main__':
    main(sys.argv[1])
