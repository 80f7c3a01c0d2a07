# Writes a text file for Windows users, with CR LF line ends:
#
#   cmake -DIN=file -DOUT=file -P OfStatsTextFile.cmake
#   cmake -DGROFF=groff -DMANUAL=of-stats.1 -DOUT=file -P OfStatsTextFile.cmake
#
# The text is the file IN, or the manual page MANUAL as groff prints it as
# plain text (-P-cbou: no colour, bold or underline escapes). Line ends
# already CR LF stay so.
if(DEFINED MANUAL)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -P-cbou ${MANUAL}
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GROFF} ${MANUAL}: ${status}")
  endif()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
