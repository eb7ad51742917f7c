cmake_minimum_required(VERSION 3.25)

# The library graph, read from the sources' includes: each folder includes only itself and
# the folders below it, so the data layer knows neither the dialog service, nor reports, nor
# widgets, and no subsystem includes another; the data library's own link line holds no
# GUI module and no library of ours. Run as
#   cmake -DSORGENTI=<src> -DWIDGETS=<QtWidgets include folder> -DLEGAMI_DATA=<a,b,...>
#         -P strati.cmake
set(sotto_data "")
set(sotto_dialoghi "")
set(sotto_report data dialoghi)
set(sotto_ui data dialoghi report)
foreach(s members receipts visa statistics)
  set(sotto_${s} data dialoghi report ui)
endforeach()
set(sotto_app data dialoghi report ui members receipts visa statistics)
# The data layer and the dialog interface include no widget header either.
set(senza_widget data dialoghi)

set(errori "")
if(NOT IS_DIRECTORY "${WIDGETS}")
  string(APPEND errori "\nno QtWidgets include folder given")
endif()
string(REPLACE "," ";" legami "${LEGAMI_DATA}")
if(NOT legami)
  string(APPEND errori "\ncorvalesi_data: no link line given")
endif()
foreach(l ${legami})
  if(l MATCHES "Widgets|Gui|PrintSupport|corvalesi_")
    string(APPEND errori "\ncorvalesi_data links ${l}")
  endif()
endforeach()
foreach(cartella data dialoghi report ui members receipts visa statistics app)
  file(GLOB file_sorgenti ${SORGENTI}/${cartella}/*.h ${SORGENTI}/${cartella}/*.cpp)
  if(NOT file_sorgenti)
    string(APPEND errori "\n${cartella}: no sources found")
  endif()
  foreach(f ${file_sorgenti})
    file(STRINGS ${f} righe REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(r ${righe})
      if(r MATCHES "include[ \t]*\"([a-z]+)/")
        set(altra ${CMAKE_MATCH_1})
        if(NOT altra STREQUAL cartella AND NOT altra IN_LIST sotto_${cartella})
          string(APPEND errori "\n${f}: ${r}")
        endif()
      elseif(cartella IN_LIST senza_widget
             AND r MATCHES "include[ \t]*<(Qt[A-Za-z]+/)?([A-Za-z_]+)>")
        if(CMAKE_MATCH_1 STREQUAL "QtWidgets/" OR CMAKE_MATCH_1 STREQUAL "QtPrintSupport/"
           OR EXISTS ${WIDGETS}/${CMAKE_MATCH_2})
          string(APPEND errori "\n${f}: ${r}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
if(errori)
  message(FATAL_ERROR "Against the library graph:${errori}")
endif()
message(STATUS "library graph respected")
