# The layer check on small planted trees: each case writes one file beside a clean tree and
# expects the check to pass or to fail naming that file.
#   cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
set(layers "engine:store:rules:model:bots,table:app")

function(run_check root out_result out_text)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DRUMMY_SRC=${root} -DRUMMY_LAYERS=${layers} -DRUMMY_PURE_LAYERS=model
            -P ${CHECK}
    RESULT_VARIABLE result ERROR_VARIABLE text OUTPUT_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

# file | its text | whether the check passes
set(cases
  "rules/meld.cpp|#include \"store/prefs.h\"\n#include \"engine/log.h\"|pass"
  "app/main.cpp|#include \"table/board.h\"\n#include \"bots/bot.h\"|pass"
  "engine/sdl/window.cpp|#include <SDL.h>|pass"
  "engine/log.cpp|#include \"app/app.h\"|fail"
  "store/prefs.h|  #  include \"rules/meld.h\"|fail"
  "table/board.cpp|#include \"bots/bot.h\"|fail"
  "bots/bot.h|#include \"table/board.h\"|fail"
  "rules/deck.cpp|#include <SDL.h>|fail"
  "sounds/clip.cpp|#include \"engine/log.h\"|fail"
  "table/user.cpp|#include <table/board.h>\n#include \"../rules/meld.h\"\n#include \"./board.h\"|pass"
  "bots/bot.cpp|#include <table/board.h>|fail"
  "bots/bot.h|#include \"../table/board.h\"|fail"
  "engine/sdl/window.cpp|#include \"../../app/app.h\"|fail"
  "model/table_model.cpp|#include \"rules/meld.h\"\n#include \"engine/random.h\"|pass"
  "model/table_model.h|#include \"engine/log.h\"|fail"
  "model/table_model.cpp|#include <store/prefs.h>|fail"
  "rules/meld.cpp|#include \"model/table_model.h\"|fail")

set(faults "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 text)
  list(GET parts 2 expect)
  set(root ${WORK}/case)
  file(REMOVE_RECURSE ${root})
  # The clean tree every case starts from.
  file(WRITE ${root}/engine/log.h "#pragma once\n#include <string>\n")
  file(WRITE ${root}/table/board.h "#include \"rules/meld.h\"\n#include \"engine/log.h\"\n")
  string(REPLACE "\\n" "\n" text "${text}")
  file(WRITE ${root}/${file} "${text}\n")
  run_check(${root} result message)
  if(expect STREQUAL "pass" AND NOT result EQUAL 0)
    list(APPEND faults "${file}: refused but allowed:\n${message}")
  elseif(expect STREQUAL "fail" AND result EQUAL 0)
    list(APPEND faults "${file}: allowed but should be refused")
  elseif(expect STREQUAL "fail" AND NOT message MATCHES "${file}")
    list(APPEND faults "${file}: refused without naming the file:\n${message}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK}/case)

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
