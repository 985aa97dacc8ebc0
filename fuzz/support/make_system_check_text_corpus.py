#!/usr/bin/env python3
"""Writes the seed texts of the system_check_text fuzz target (the blocks text
a host hands to the system check), one file each:
  all_keys.txt        a matching replacement for every key the target formats
  mismatched.txt      replacements converting too few, too many or other kinds
  writes.txt          a %n and a positional conversion, which never match
  wide.txt            widths and precisions at and beyond the bound, and "*"
  percent.txt         "%%", a lone "%" at the end and a length modifier alone
  nested.txt          braces inside the data, a block without end
  tags.txt            the key in other letter case, a block of another type
  empty.txt           nothing: every built-in text

    fuzz/support/make_system_check_text_corpus.py   (writes fuzz/corpus/system_check_text)
"""
import corpus

SEEDS = {
    'all_keys.txt': b'{ SystemCheck = DXVersion : DirectX %d.%d fehlt (%d.%d), bitte %d.%d }\n'
                    b'{ SystemCheck = ScreenSize : %dx%d }\n'
                    b'{ SystemCheck = ColorDepth : %d Bit }\n'
                    b'{ SystemCheck = Sound : Kein Ton. }\n'
                    b'{ SystemCheck = RegKey : Schl\xfcssel %s }\n',
    'mismatched.txt': b'{ SystemCheck = DXVersion : %d }\n'
                      b'{ SystemCheck = ScreenSize : %s %s }\n'
                      b'{ SystemCheck = ColorDepth : %f }\n'
                      b'{ SystemCheck = Sound : %d }\n'
                      b'{ SystemCheck = RegKey : %d }\n',
    'writes.txt': b'{ SystemCheck = ColorDepth : %n }\n{ SystemCheck = ScreenSize : %2$d %1$d }\n',
    'wide.txt': b'{ SystemCheck = ScreenSize : %255d%.255d }\n'
                b'{ SystemCheck = ColorDepth : %256d }\n'
                b'{ SystemCheck = RegKey : %-*s }\n',
    'percent.txt': b'{ SystemCheck = Sound : 100%% }\n{ SystemCheck = ColorDepth : %d % }\n'
                   b'{ SystemCheck = ScreenSize : %d%ll }\n',
    'nested.txt': b'{ SystemCheck = RegKey : {%s} }\n{ SystemCheck = Sound : offen',
    'tags.txt': b'{ systemcheck = screensize : %i/%x }\n{ Other = ColorDepth : %s }\n',
    'empty.txt': b'',
}

corpus.write_all('system_check_text', SEEDS)
