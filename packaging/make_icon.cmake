# cmake -DLOGO=logo.svg -DOUT=icon.svg -P make_icon.cmake
# The icon is the logo's paper plane framed on a square tile of the splash's sky colour:
# the same drawing, a square view of it, so the two never drift apart.
file(READ ${LOGO} svg)
set(frame [[width="640" height="320" viewBox="0 0 640 320"]])
string(FIND "${svg}" "${frame}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "make_icon: ${LOGO} no longer has the frame ${frame}")
endif()
string(REPLACE "${frame}" [[width="256" height="256" viewBox="336 -11 190 190"]] svg "${svg}")
string(REPLACE "</defs>"
  "</defs>\n  <rect x=\"336\" y=\"-11\" width=\"190\" height=\"190\" rx=\"38\" fill=\"#eaf5fc\"/>"
  svg "${svg}")
file(WRITE ${OUT} "${svg}")
