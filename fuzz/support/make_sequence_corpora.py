#!/usr/bin/env python3
"""Writes the seed corpora of the sequence readers.

fuzz/corpus/sequence_script/ (script text):
  every_keyword   one line of each of the eight keywords, on three tracks
  crlf            lines ending in carriage return and line feed
  comments        "//" comment lines and "//" inside arguments
  wait_lists      WAIT lists with other tracks, empty and non-digit parts
  fade_forms      FADE alphas "255", "0-255", "-255", "100-"
  heads           keywords without track, without ":", unknown keywords,
                  several line feeds in a row, long track numbers
  list_names      ANIM and SOUND names ending in ".lst"

fuzz/corpus/sequence_blocks/ (block text, data block "seq"):
  every_kind      one "aktion" of each kind block with all its fields
  no_kind         an "aktion" without a kind block and one without "track"
  two_sequences   two "sequence" blocks (only the last one's items count)
  other_data      a "data" block of another name before the requested one
"""
from corpus import write_all

script = {
    'every_keyword': b'ANIM 1: hero, walk.anc\nSOUND 1: C:\\Sounds\\a.wav\nWAIT 2: 1\n'
                     b'PAUSE 2: 250\nMOVE 3: box, 10, 20, 500\nFADE 3: box, 0-255, 300\n'
                     b'COMMAND 1: go\nKRINGEL 2: 20,20;10,10;#0000FF;0,360;100;2\nKRINGEL 2: off\n'
                     b'KRINGEL 2: offall\n',
    'crlf': b'SOUND 1: a.wav\r\nWAIT 1:\r\nPAUSE 1: 10\r\nCOMMAND 1: done\r\n',
    'comments': b'// ANIM 1: a, b\n  //SOUND 1: x\nSOUND 1: a // b\nANIM 1: hero // walk\n',
    'wait_lists': b'PAUSE 1: 100\nPAUSE 2: 10\nWAIT 2: 1, x2, 3,, 7\nWAIT 3:\nWAIT 4: -1, +2\nCOMMAND 2: go\n',
    'fade_forms': b'FADE 1: box, 255, 300\nFADE 1: box, 0-255, 0\nFADE 1: box, -255, 10\nFADE 1: box, 100-, 5\n',
    'heads': b'SOUND\nANIM2:hero,walk\n  anim  2 :  hero ,  walk  \nJUMP 1: x\n\n\n\nPAUSE 99999999999: 5\n'
             b'MOVE: box, -10, 2x0\n',
    'list_names': b'ANIM 1: hero, C:\\Anims\\walks.LST\nSOUND 1: C:\\Sounds\\all.lst\n',
}

blocks = {
    'every_kind': b'{data = seq : {sequence :'
                  b' {aktion : {animation : {track : 2} {object : hero} {anc : walk.anc}}}'
                  b' {aktion : {sound : {track : 1} {wav : a.wav}}}'
                  b' {aktion : {wait : {track : 2} {sensitivetracks : 1, 3}}}'
                  b' {aktion : {pause : {track : 1} {time : 250}}}'
                  b' {aktion : {move : {track : 3} {object : box} {position : 10, 20} {time : 40}}}'
                  b' {aktion : {fade : {track : 3} {object : box} {alphavalue : 0, 255} {time : 300}}}'
                  b' {aktion : {command : {track : 1} {command : go}}}'
                  b' {aktion : {kringel : {track : 4} {kringeldata : offall}}}'
                  b'}}',
    'no_kind': b'{data=seq:{sequence:{aktion:{colour:red}}{aktion:{pause:{time:5}}}}}',
    'two_sequences': b'{data=seq:{sequence:{aktion:{sound:{wav:a}}}}{sequence:{aktion:{sound:{wav:b}}}}}',
    'other_data': b'{data=other:{sequence:{aktion:{sound:{wav:x}}}}}\n{data=SEQ:{sequence:{aktion:{command:{command:go}}}}}',
}

write_all('sequence_script', script)
write_all('sequence_blocks', blocks)
