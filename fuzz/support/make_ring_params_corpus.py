#!/usr/bin/env python3
"""Writes the seed texts of the ring_params fuzz target, one file each:
  full.txt             every field, the colours with their alphas
  no_alpha.txt         both colours ended by ";": no alpha fields follow
  empty_fields.txt     empty fields keep their defaults
  short.txt            the text ends after the centre
  empty.txt            nothing at all: every default
  bad_numbers.txt      letters, a sign alone, overflow, nan and inf
  out_of_bounds.txt    a negative radius, a huge radius, angles beyond ten turns
  bad_colours.txt      a colour without "#", a short one, a bad alpha
  separators.txt       separators only
  spaces.txt           numbers with spaces and a leading "+"
  heaviest.txt         the largest ring the bounds allow: every segment, the widest pen, a shadow

    fuzz/support/make_ring_params_corpus.py   (writes fuzz/corpus/ring_params)
"""
import corpus

SEEDS = {
    'full.txt': b'320,240;60,40;#FF8000,200;90,450;2000;4;#000000,128;3,3',
    'no_alpha.txt': b'100,100;30,30;#00FF00;0,360;1000;2;#0000FF;1,1',
    'empty_fields.txt': b'10,10;5,5;#FFFFFF;;;;;;;',
    'short.txt': b'10,20',
    'empty.txt': b'',
    'bad_numbers.txt': b'x,-;99999999999,-2147483649;#FF0000;nan,inf;-;1e9',
    'out_of_bounds.txt': b'0,0;-5,100000;#FF0000;-3601,7200;0;300',
    'bad_colours.txt': b'1,1;1,1;FF0000,300;0,1;0;1;#12,;0,0',
    'separators.txt': b',;,;,;,;,;,;,;,;,;',
    'spaces.txt': b' 7 ,+8; 3 , 3 ;#FF0000 ; -90.5 ,1e2; 10 ; 1 ',
    'heaviest.txt': b'32,24;16384,16384;#FF0000;-3600,3600;0;255;#00FF00,255;1,1',
}

corpus.write_all('ring_params', SEEDS)
