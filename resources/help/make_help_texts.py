#!/usr/bin/env python3
"""Writes the two data-structure help texts, help2d.txt and help3d.txt.

The texts are kept here as data, one entry per line that is not empty; every
other line of a text is empty. A line is a tuple of pieces that are joined
as they stand. Tabs, ideographic spaces and the ellipsis are spelled out as
escapes so that no editor can turn them into something else, and blanks
inside the pieces are significant, trailing ones included.

The files are UTF-8 without a byte-order mark; every line, the last one
included, ends with CR LF. They are committed next to this script and
compiled into the program's resources; run this script again after changing
a table:

    python3 resources/help/make_help_texts.py          # rewrite both files
    python3 resources/help/make_help_texts.py --check  # exit 1 if they differ
"""
import pathlib
import sys

TAB = '\t'
IDSP = '\u3000'      # ideographic (full-width) space
ELLIPSIS = '\u2026'  # horizontal ellipsis

# The 2D text: the 2DA animation format and the 2DF force format.
HELP_2D_LINE_COUNT = 75
HELP_2D = {
    1: ('Data structure for 2D Tessaflux animation',),
    3: ('(1) Particle portion:',),
    5: ('2DA:',),
    7: ('Xmin, Xmax, Ymax, Ymin',),
    9: ('c, r, e, mu',),
    11: ('NB_static',),
    12: (IDSP, 'iB ', TAB, 'line    x1(iB)   -y1(iB)   x2(iB)  y2(iB)'),
    13: (IDSP * 3, '...', TAB),
    14: ('(Loop of static boundary number iB, iB=1,NB_static)',),
    15: (IDSP,),
    16: ('itime, N, NB_dynamics',),
    17: (IDSP, 'iB ', TAB, 'line    x1(iB)   -y1(iB)   x2(iB)  y2(iB)'),
    18: (IDSP * 3, '...', TAB),
    19: ('(Loop of dynamics boundary number iB, iB=1, NB_dynamics)',),
    21: ('i, x(i), -y(i), d(i), ang(i), u(i), v(i), w(i) , P(i)',),
    23: ('...', TAB, '(Loop of particle number i, i=1,N)'),
    25: ('N, x(N), -y(N), d(N), ang(N), u(N), v(N), w(N), P(N)',),
    27: (ELLIPSIS + ' ', TAB, '(Loop of time step)'),
    30: ('Definitions:',),
    31: ('2DA:', TAB * 2, 'identifier for animation data in 3D'),
    32: ('Xmin:', TAB * 2, 'left boundary'),
    33: ('Xmax:  ', TAB * 2, 'right boundary'),
    34: ('Ymin:', TAB * 2, 'bottom boundary'),
    35: ('Ymax:', TAB * 2, 'top boundary'),
    36: (' (Here, a and b mean the domain size in x and y directions respectively)',),
    38: ('c:', TAB * 2, 'concentration'),
    39: ('r:', TAB * 2, 'shear rate'),
    40: ('e:', TAB * 2, 'restitution'),
    41: ('mu:', TAB * 2, 'friction'),
    43: ('NB_static: ', TAB, 'Total static boundary number '),
    44: ('NB_dynamics: ', TAB, 'Total dynamic boundary number'),
    45: ('iB: ', TAB * 2, 'boundary number'),
    46: ('line: ', TAB * 2, 'line boundary'),
    47: ('x1(iB)   y1(iB) x2(iB)  y2(iB):', TAB, 'the coordination of two ends of line'),
    49: ('itime:', TAB * 2, 'time step'),
    50: ('N:', TAB * 2, 'total particle number'),
    51: ('i:', TAB * 2, 'particle number'),
    52: ('x(i), y(i):', TAB, 'particle locations in x and y directions'),
    53: ('d(i):', TAB * 2, 'particle diameter'),
    54: ('ang(i): ', TAB, 'angular displacement'),
    55: ('u(i), v(i):', TAB, 'particle velocities in x and y directions'),
    56: ('w(i): ', TAB * 2, 'particle rotation velocity'),
    58: ('(2)', TAB, 'Force Portion:'),
    60: ('2DF:',),
    61: ('itime, Nlist',),
    62: (IDSP, 'ilist, ia(ilist), ib(ilist), FN(ilist)  FT(ilist)'),
    63: (IDSP * 3, '...', TAB, '(Loop of contact number ilist, ilist=1,Nlist)'),
    64: (IDSP, 'Nlist, ia(Nlist), ib(Nlist), FN(Nlist)  FT(Nlist)'),
    66: (ELLIPSIS + ' ', TAB, '(Loop of time step itime, itime =1, nstep)'),
    68: ('The physical meaning of the parameters above:',),
    70: ('2DF:', TAB, 'identifier for force data in 2 dimensions'),
    71: ('itime:', TAB, 'time step'),
    72: ('Nlist:', TAB, 'total contact force number'),
    73: ('ilist:', TAB, 'contact force number'),
    74: ('ia(ilist), ib(ilist): particle numbers contact together',),
    75: ('FN(ilist), FT(ilist): normal and tangential contact force',),
}

# The 3D text: the 3DA animation format and the 3DF force format. Its last
# three lines are empty.
HELP_3D_LINE_COUNT = 103
HELP_3D = {
    1: ('Data structure for 3D Tessaflux animation',),
    3: ('(1) Particle portion:',),
    5: ('3DA:',),
    6: ('Xmin  Xmax  Zmin  Zmax  Ymin Ymax',),
    7: ('c  r  e  u',),
    8: ('NB_static',),
    9: ('iB   line       x1(iB)  z1(iB) y1(iB)  x2(iB)  z2(iB) y2(iB)',),
    10: ('iB   cplate', TAB, 'x0(iB)  z0(iB) y0(iB)  R(iB)   Tx(iB) Tz(iB) Ty(iB)'),
    11: ('iB   cylinder', TAB, 'x1(iB)  z1(iB) y1(iB)  R1(iB)  x2(iB) z2(iB) y2(iB)  R2(iB)'),
    12: ('iB   circle', TAB, 'x0(iB)  z0(iB) y0(iB)  R(iB)   Tx(iB) Tz(iB) Ty(iB)'),
    13: ('iB   rplate', TAB, 'x1(iB)  z1(iB) y1(iB)  x2(iB)  z2(iB) y2(iB) x3(iB)  z3(iB) y3(iB) x4(iB)  z4(iB) y4(iB)'),
    14: ('...', TAB, '(Loop of static boundary number iB, iB=1,NB_static)'),
    17: ('itime, N, NB_dynamics',),
    19: ('iB   line        ', TAB, 'x1(iB)     z1(iB) y1(iB )   x2(iB)  z2(iB) y2(iB)'),
    20: ('iB   cplate', TAB, 'x0(iB)     z0(iB) y0(iB) R(iB) Tx(iB) Tz(iB) Ty(iB)'),
    21: ('iB   cylinder', TAB, 'x1(iB)     z1(iB) y1(iB) R1(iB) x2(iB)  z2(iB) y2(iB) R2(iB)'),
    22: ('iB   circle', TAB, 'x0(iB)     z0(iB) y0(iB)  R(iB) Tx(iB) Tz(iB) Ty(iB)'),
    23: ('iB   rplate', TAB, 'x1(iB)     z1(iB) y1(iB) x2(iB)  z2(iB) y2(iB) x3(iB)    z3(iB)  y3(iB) x4(iB)  z4(iB) y4(iB)'),
    24: ('...', TAB, '(Loop of static boundary number iB, iB=1,NB_dynamics)'),
    27: ('i,x(i), z(i), y(i),d,u(i),v(i),w(i), omx(i),omy(i),omz(i), thx(i),thy(i),thz(i), p(i)',),
    29: (ELLIPSIS, TAB, '(Loop of particle number i, i=1, N)'),
    31: ('N  x(N) z(N) y(N) d(N) u(N) v(N) w(N)   omx(N) omy(N) omz(N)  thx(N) thy(N) thz(N)  p(N)',),
    33: (ELLIPSIS + ' ', TAB, '(Loop of time step itime)'),
    35: ('The physical meaning of the parameters above:',),
    37: ('3DA:', TAB, 'identifier for animation data in 3D'),
    38: ('Xmin:', TAB, 'left boundary'),
    39: ('Xmax:  ', TAB, 'right'),
    40: ('Ymin:', TAB, 'bottom boundary'),
    41: ('Ymax:', TAB, 'top boundary'),
    42: ('Zmin:', TAB, 'back boundary'),
    43: ('Zmax:', TAB, 'front boundary'),
    44: ('(Here, a, b and d mean the domain size in x, y and z directions respectively)',),
    46: ('c:', TAB, 'concentration'),
    47: ('r:', TAB, 'shear rate'),
    48: ('e:', TAB, 'restitution'),
    49: ('u:', TAB, 'friction'),
    51: ('NB_static: ', TAB * 2, 'Total static boundary number '),
    52: ('NB_dynamics: ', TAB, 'Total dynamic boundary number'),
    53: ('iB: ', TAB * 3, 'boundary number'),
    54: ('line: ', TAB * 3, 'line boundary'),
    55: ('x1(iB)   y1(iB)  z1(iB) x2(iB)  y2(iB)  z2(iB):', TAB, 'the coordination of two ends of line'),
    57: ('cplate:', TAB * 4, 'circular plate boundary'),
    58: ('x0(iB)   y0(iB)  z0(iB): ', TAB, 'center coordination of the circular plate'),
    59: ('R(iB):', TAB * 3, 'radius of the circular plate'),
    60: ('Tx(iB) Ty(iB) Tz(iB): angle between the circular plate with x, y and z axis respectively',),
    62: ('cylinder:', TAB * 2, 'cylinder boundary'),
    63: ('x1(iB)   y1(iB)  z1(iB)  R1(iB) x2(iB)   y2(iB)  z2(iB)  R2(iB: the two center coordination  and radius of the cylinder end',),
    65: ('circle:', TAB * 3, 'circular boundary'),
    66: ('x0(iB)   y0(iB)  z0(iB): center coordination of the circular',),
    67: ('R(iB):', TAB * 3, 'radius of the circular'),
    68: ('Tx(iB) Ty(iB) Tz(iB): angle between the circular with x, y and z axis respectively',),
    70: ('rplate:', TAB * 2, 'rectangular plate boundary'),
    71: ('x1(iB)   y1(iB)  z1(iB)  x2(iB)  y2(iB) z2(iB) x3(iB)   y3(iB)  z3(iB)  x4(iB)  y4(iB) z4(iB): the coordination of the four corners of the rectangular.',),
    73: ('itime:', TAB, 'time step'),
    74: ('N:', TAB, 'total particle number'),
    75: ('i:', TAB, 'particle number'),
    76: ('x(i), y(i), z(i):', TAB, 'particle location in x, y and z directions'),
    77: ('d(i):', TAB, 'particle diameter'),
    78: ('u(i), v(i), w(i):', TAB, 'particle velocity in in x, y and z directions'),
    79: ('omx(i),omy(i),omz(i): partilce rotation velocity around x, y and z axes',),
    80: ('thx(i),thy(i),thz(i): angular displacement around thx(i),thy(i),thz(i)',),
    81: ('P(i): particle type',),
    83: ('(2) Force Portion:',),
    85: ('3DF:',),
    86: ('itime, Nlist',),
    87: (IDSP, 'ilist, ia(ilist), ib(ilist), FN(ilist)  FT(ilist)'),
    88: (IDSP * 3, '...', TAB, '(Loop of contact number ilist, ilist=1,Nlist)'),
    89: (IDSP, 'Nlist, ia(Nlist), ib(Nlist), FN(Nlist)  FT(Nlist)'),
    91: (ELLIPSIS + ' ', TAB, '(Loop of time step itime, itime =1, nstep)'),
    93: ('The physical meaning of the parameters above:',),
    95: ('3DF:', TAB, 'identifier for force data in 3D'),
    96: ('itime:', TAB, 'time step'),
    97: ('Nlist:', TAB, 'total contact force number'),
    98: ('ilist:', TAB, 'contact force number'),
    99: ('ia(ilist), ib(ilist): particle numbers contact together',),
    100: ('FN(ilist), FT(ilist): normal and tangential contact force',),
}


def render(lines, count):
    assert all(1 <= n <= count for n in lines), 'line number out of range'
    text = []
    for n in range(1, count + 1):
        pieces = lines.get(n, ())
        line = ''.join(pieces)
        assert '\r' not in line and '\n' not in line, f'line {n} holds a line break'
        text.append(line + '\r\n')
    return ''.join(text).encode('utf-8')


def main(argv):
    check = '--check' in argv[1:]
    here = pathlib.Path(__file__).resolve().parent
    stale = []
    for name, lines, count in (('help2d.txt', HELP_2D, HELP_2D_LINE_COUNT),
                               ('help3d.txt', HELP_3D, HELP_3D_LINE_COUNT)):
        data = render(lines, count)
        path = here / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
        else:
            path.write_bytes(data)
    if stale:
        print('out of date: ' + ', '.join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
