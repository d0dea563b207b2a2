# Fails when a source includes a layer above its own or beside it, or names SDL outside the
# engine's SDL folder, and when a layer of plain values (RUMMY_PURE_LAYERS) includes anything of
# the game but the rules, itself and the engine's random streams: it draws nothing.
#   cmake -DRUMMY_SRC=<src> -DRUMMY_LAYERS=engine:platform:...:bots,table:...
#         [-DRUMMY_PURE_LAYERS=model] -P check_layers.cmake
# Layers are given bottom to top, separated by ':'; layers side by side by ','. An include is
# read whichever way it is written: "table/x.h", <table/x.h> or "../table/x.h".
string(REPLACE ":" ";" groups "${RUMMY_LAYERS}")
set(rank 0)
foreach(group ${groups})
  string(REPLACE "," ";" names "${group}")
  foreach(name ${names})
    set(RANK_${name} ${rank})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

string(REPLACE ":" ";" pure "${RUMMY_PURE_LAYERS}")
foreach(name ${pure})
  set(PURE_${name} TRUE)
endforeach()

file(GLOB_RECURSE files RELATIVE ${RUMMY_SRC} ${RUMMY_SRC}/*.h ${RUMMY_SRC}/*.cpp)
set(faults "")
foreach(f ${files})
  string(REGEX MATCH "^[^/]+" layer "${f}")
  if(NOT DEFINED RANK_${layer})
    list(APPEND faults "${f}: the folder ${layer}/ is in no layer (cmake/layers.cmake)")
    continue()
  endif()
  file(STRINGS ${RUMMY_SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(dir "${f}" DIRECTORY)
  foreach(line ${lines})
    set(path "")
    if(line MATCHES "include[ \t]*[\"<](\\.[^\">]*)[\">]")
      # Relative to the file's own folder: the folder it lands in is the one included.
      set(path "${dir}/${CMAKE_MATCH_1}")
      cmake_path(NORMAL_PATH path)
    elseif(line MATCHES "include[ \t]*[\"<]([a-z_]+/[^\">]*)[\">]")
      set(path "${CMAKE_MATCH_1}")
    endif()
    set(to "")
    if(path MATCHES "^([a-z_]+)/")
      set(to ${CMAKE_MATCH_1})
    endif()
    if(NOT to STREQUAL "" AND DEFINED RANK_${to})
      if(NOT to STREQUAL layer AND NOT RANK_${to} LESS RANK_${layer})
        list(APPEND faults "${f}: ${layer}/ may not include ${to}/ (${line})")
      elseif(PURE_${layer} AND NOT to STREQUAL layer AND NOT to STREQUAL "rules"
             AND NOT path STREQUAL "engine/random.h")
        list(APPEND faults "${f}: ${layer}/ holds plain values and draws nothing: it includes \
only rules/, itself and engine/random.h (${line})")
      endif()
    elseif(line MATCHES "include[ \t]*[<\"]SDL" AND NOT f MATCHES "^engine/sdl/")
      list(APPEND faults "${f}: SDL belongs in engine/sdl/ (${line})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
