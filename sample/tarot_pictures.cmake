# The pictures of the tarot pick, the back log's sheet and the question of the pick, drawn
# with convert: for each of the six cards its face "tarot_rNN.bmp" (with alpha), its large
# picture "tarot_sNN.bmp" (24 bits: the game makes it opaque) and its name "tarot_nNN.png";
# the card back "tarot_r99.bmp", the table "sys_trtbg.bmp" and the question box
# "sys_def_base1.bmp".
set(tarot_depends ${CMAKE_CURRENT_LIST_FILE})
set(tarot_names 愚者 魔術師 女教皇 女帝 皇帝 恋人)
set(tarot_numerals Ⅰ Ⅱ Ⅲ Ⅳ Ⅴ Ⅵ)
set(tarot_colours "rgb(200,170,60)" "rgb(170,60,60)" "rgb(60,90,170)" "rgb(60,150,90)"
                  "rgb(150,70,160)" "rgb(210,110,140)")
foreach(k RANGE 1 6)
  math(EXPR i "${k} - 1")
  list(GET tarot_names ${i} name)
  list(GET tarot_numerals ${i} numeral)
  list(GET tarot_colours ${i} colour)
  set(nn 0${k})
  sorvelt_sample_picture(tarot_r${nn}.bmp BMP "${tarot_depends}"
    -size 110x170 xc:none -fill ${colour} -stroke "rgb(240,220,150)" -strokewidth 3
    -draw "roundrectangle 2,2 107,167 10,10" -stroke none -font ${SAMPLE_FONT}
    -pointsize 54 -fill white -gravity center -annotate +0-10 ${numeral}
    -pointsize 16 -annotate +0+56 ${name})
  sorvelt_sample_picture(tarot_s${nn}.bmp BMP3 "${tarot_depends}"
    -size 260x400 "gradient:${colour}-black" -fill none -stroke "rgb(240,220,150)"
    -strokewidth 4 -draw "rectangle 6,6 253,393" -draw "circle 130,170 130,90"
    -stroke none -font ${SAMPLE_FONT} -fill white -gravity center -pointsize 110
    -annotate +0-30 ${numeral} -pointsize 34 -annotate +0+150 ${name})
  sorvelt_sample_picture(tarot_n${nn}.png PNG32 "${tarot_depends}"
    -size 420x64 xc:none -fill "rgba(0,0,0,0.55)" -draw "roundrectangle 0,4 419,60 14,14"
    -font ${SAMPLE_FONT} -pointsize 36 -fill ${colour} -annotate +22+46 ${numeral}
    -fill white -annotate +80+46 ${name})
endforeach()
sorvelt_sample_picture(tarot_r99.bmp BMP "${tarot_depends}"
  -size 110x170 xc:none -fill "rgb(60,30,80)" -stroke "rgb(240,220,150)" -strokewidth 3
  -draw "roundrectangle 2,2 107,167 10,10" -fill none -strokewidth 2
  -draw "circle 55,85 55,45" -draw "rectangle 14,14 95,155")
sorvelt_sample_picture(sys_trtbg.bmp BMP3 "${tarot_depends}"
  -size 1024x768 "radial-gradient:rgb(70,30,90)-rgb(10,5,25)" -fill none
  -stroke "rgba(240,220,150,0.5)" -strokewidth 2 -draw "circle 520,320 520,40"
  -draw "circle 520,320 520,70" -stroke none -font ${SAMPLE_FONT} -pointsize 26
  -fill "rgb(240,220,150)" -annotate +40+720 "カードを一枚選んでください")
sorvelt_sample_picture(sys_def_base1.bmp BMP "${tarot_depends}"
  -size 560x154 xc:none -fill "rgba(40,16,60,0.92)" -stroke "rgba(240,220,150,0.95)"
  -strokewidth 3 -draw "roundrectangle 2,2 557,151 16,16" -stroke none -font ${SAMPLE_FONT}
  -pointsize 28 -fill white -annotate +120+44 "このカードを選びますか？")
# The back log's sheet: the scroll bar's track at the left, then the voice button, the down
# and the up arrow in their normal and pressed looks, and the thumb.
sorvelt_sample_picture(backlog.png PNG32 "${tarot_depends}"
  -size 72x736 xc:none -fill "rgb(24,28,48)" -draw "rectangle 0,0 23,735"
  -fill "rgb(60,68,110)" -draw "roundrectangle 8,22 15,713 3,3"
  -fill "rgb(60,100,180)" -draw "roundrectangle 28,0 46,18 5,5"
  -fill "rgb(130,180,255)" -draw "roundrectangle 51,0 69,18 5,5"
  -fill "rgb(60,68,120)" -draw "rectangle 28,24 46,42" -draw "rectangle 28,48 46,66"
  -fill "rgb(130,150,230)" -draw "rectangle 51,24 69,42" -draw "rectangle 51,48 69,66"
  -fill white -draw "polygon 32,5 36,5 41,1 41,17 36,13 32,13"
  -draw "polygon 55,5 59,5 64,1 64,17 59,13 55,13"
  -draw "polygon 31,28 43,28 37,38" -draw "polygon 54,28 66,28 60,38"
  -draw "polygon 37,52 31,62 43,62" -draw "polygon 60,52 54,62 66,62"
  -fill "rgb(180,190,235)" -draw "roundrectangle 28,70 46,97 5,5")
