#!/usr/bin/env python3
"""Writes the seed corpora of the tool list and button text fuzz targets.

Tool lists (fuzz/corpus/tool_list/): one options byte (bits 0-1 the extras:
none, Lamp and Lolli, Lamp, Lamp elsewhere; bit 2 the "POP" mode), the tool
list text, a NUL, the selection text.
  full_tool.bin        one tool with every block type: BUTTON (MODE,
                       ANIMATION, NORM with OFFSET and FILE), MODE click,drag,
                       CURSOR (FILE, HOTSPOT, prefix1, prefix2), ID,
                       DESCRIPTION POP, LOLLI and another name
  three_tools.bin      three tools, Lamp and Lolli extras, a skipped selection
                       block between the tools
  description.bin      the description tool (id 7) among tools with and
                       without descriptions, "POP" mode
  only_extras.bin      only Lamp and Lolli: stepping has no tool to land on
  later_overrides.bin  repeated blocks of one type, a tool listed twice
  nested.bin           deep nesting and unknown blocks at every level
  unclosed.bin         a tool block and a selection block without their end
  no_selection.bin     a tool list and no NUL, so no selection
Button texts (fuzz/corpus/button_text/): a BUTTON block's data, also read as
a shortcut.
  every_block.txt      MODE, ANIMATION and all five image slots with OFFSET
                       and FILE, an unknown type
  alternate.txt        MODE ALTERNATE, a NORMHI slot
  manual.txt           MODE MANUAL, a DISABLE slot without its FILE
  numbers.txt          huge and negative numbers, missing fields
  key_ctrl_f5.txt      the shortcut CTRL:F5
  key_modifiers.txt    every modifier and a plain character
  key_names.txt        ESC, SPACE, RET, TAB, F1 and F12 in mixed case
  key_empty_parts.txt  empty parts between the separators
"""
from corpus import write_all

FULL_TOOL = (b'{Werkzeug=Hand: {BUTTON: {MODE: ALTERNATE}{ANIMATION: Common\\Tools\\Hand.ani, 3, 4}'
             b'{NORM: {OFFSET: 1, 2}{FILE: Common\\Tools\\Hand.myp, 5, 6}}}'
             b'{MODE: click,drag}'
             b'{CURSOR: {FILE: Common\\Cursor\\Hand.ani}{HOTSPOT: 3, 4}{prefix1: hand}{prefix2: grab}}'
             b'{ID: 1}{DESCRIPTION=POP: pop.wav}{DESCRIPTION=LOLLI: lolli.wav}{DESCRIPTION=Other: x}}')


def seed(options, tool_list, selection=None):
    data = bytes([options]) + tool_list
    if selection is not None:
        data += b'\0' + selection
    return data


def tool_lists():
    tools = b'{Werkzeug=Hand: {ID: 1}}{Werkzeug=Auge: {ID: 2}}{Werkzeug=Nase: {ID: 3}}'
    extras = b'{Werkzeug=Lamp: {ID: 20}}{Werkzeug=Lolli: {ID: 21}}'
    write_all('tool_list', {
        'full_tool.bin': seed(0, FULL_TOOL, b'{Werkzeug=Hand: 10, 20}'),
        'three_tools.bin': seed(1, tools + extras,
                                b'{Werkzeug=Hand: 1, 2}{Anders=Auge: 0, 0}{Werkzeug=Auge: 3, 4}{werkzeug=NASE: 5,6}'),
        'description.bin': seed(4 | 2, tools + b'{Werkzeug=Frage: {ID: 7}}'
                                b'{Werkzeug=Pop: {ID: 4}{DESCRIPTION=POP: p.wav}}' + extras,
                                b'{Werkzeug=Frage: 0, 0}{Werkzeug=Hand: 0, 0}{Werkzeug=Pop: 0, 0}'),
        'only_extras.bin': seed(1, extras, b''),
        'later_overrides.bin': seed(3, b'{Werkzeug=Hand: {ID: 1}{ID: 7}{MODE: CLICK}{MODE: DRAG}'
                                    b'{BUTTON: {MODE: MANUAL}}{BUTTON: {MODE: NORM}}}{Werkzeug=Hand: {ID: 9}}',
                                    b'{Werkzeug=Hand: 1, 1}{Werkzeug=Hand: 2, 2}'),
        'nested.bin': seed(0, b'{Werkzeug=Hand: {X: {Y: {Z: {}}}}{CURSOR: {Q: {prefix1: a}}{prefix1: {b}}}'
                           b'{BUTTON: {NORM: {FILE: {x}, 1}{OFFSET: {}}}}}',
                           b'{Werkzeug=Hand: {1}, {2}}'),
        'unclosed.bin': seed(1, b'{Werkzeug=Hand: {ID: 1}}{Werkzeug=Auge: {ID: 2}', b'{Werkzeug=Hand: 1, 2}{Werkzeug=Auge: 3'),
        'no_selection.bin': seed(2, tools + extras),
    })


def button_texts():
    write_all('button_text', {
        'every_block.txt': b'{MODE: NORM}{ANIMATION: b.ani, 1, 2}'
                           b'{NORM: {OFFSET: 1, 1}{FILE: n.myp, 0, 0}}{NORMHI: {FILE: nh.myp, 1, 1}}'
                           b'{ACTIVE: {OFFSET: 2, 2}}{ACTIVEHI: {FILE: ah.myp, 3, 3}}{DISABLE: {FILE: d.myp, 4, 4}}'
                           b'{SOUND: x}',
        'alternate.txt': b'{MODE: ALTERNATE}{NORMHI: {FILE: a.myp, 0, 0}}',
        'manual.txt': b'{mode: manual}{DISABLE: {OFFSET: -3, -4}}',
        'numbers.txt': b'{ANIMATION: , 99999999999999, -99999999999}{NORM: {OFFSET: -2147483648}{FILE: ,,}}',
        'key_ctrl_f5.txt': b'CTRL:F5',
        'key_modifiers.txt': b'ALT:CTRL:SHIFT:ALTGR:META:x',
        'key_names.txt': b' esc :SPACE:Ret:tab:F1:f12',
        'key_empty_parts.txt': b'::: :\t:',
    })


if __name__ == '__main__':
    tool_lists()
    button_texts()
