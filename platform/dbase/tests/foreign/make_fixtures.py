#!/usr/bin/python3
# Writes the data files in this directory with Debian's python3-dbf, a writer independent of the
# engine, so that the engine's tests read files another tool wrote. Run it from any directory
# with the system Python: /usr/bin/python3 make_fixtures.py
import datetime
import os

import dbf

HERE = os.path.dirname(os.path.abspath(__file__))


def make_parts():
    path = os.path.join(HERE, 'parts.dbf')
    table = dbf.Table(path, 'NAME C(12); QTY N(6,0); PRICE N(9,2); RATIO F(10,3); BOUGHT D; ACTIVE L',
                      dbf_type='db3', codepage='cp1252')
    table.open(dbf.READ_WRITE)
    table.append(('Valve', 12, 3.75, 0.125, datetime.date(2023, 12, 31), True))
    table.append(('Pump', -3, 1250.0, -1.5, None, False))
    table.append(('Caf\u00e9 grinder', 0, 0.5, 0.0, datetime.date(2024, 2, 29), True))
    table.append(('Gone', 1, 1.0, 2.0, datetime.date(1999, 1, 2), False))
    dbf.delete(table[3])
    table.close()


def make_empty():
    table = dbf.Table(os.path.join(HERE, 'empty.dbf'), 'CODE C(4)', dbf_type='db3')
    table.open(dbf.READ_WRITE)
    table.close()


make_parts()
make_empty()
