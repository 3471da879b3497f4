# Preprocesses one include from one layer's include root and compares the outcome with the
# expected one. Each case: layer|include|resolves (1) or fails (0).
set(cases
  "platform|platform/window.h|1"
  "platform|core/task_list.h|0"
  "core|core/task_list.h|1"
  "core|graphics/draw.h|0"
  "core|app/game_app.h|0"
  "core|<SDL.h>|0"
  "core|<ft2build.h>|0"
  "graphics|graphics/draw.h|1"
  "graphics|sound/sound_manager.h|0"
  "graphics|app/klv_app.h|0"
  "sound|sound/sound_manager.h|1"
  "sound|script/game_main.h|0"
  "script|script/game_main.h|1"
  "script|app/game_app.h|0"
  "script|effects/transition_task.h|0"
  "effects|effects/transition_task.h|1"
  "effects|script/game_main.h|1"
  "effects|app/game_app.h|0"
  "script|<SDL.h>|0"
  "app|app/game_app.h|1")

set(failures 0)
foreach(c ${cases})
  string(REPLACE "|" ";" fields "${c}")
  list(GET fields 0 layer)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  if(NOT header MATCHES "^<")
    set(header "\"${header}\"")
  endif()
  set(probe ${WORK}/probe_${layer}.cpp)
  file(WRITE ${probe} "#include ${header}\n")
  execute_process(COMMAND ${CXX} -std=c++20 -E -o /dev/null -I ${ROOTS}/${layer} ${probe}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    set(resolved 1)
  else()
    set(resolved 0)
  endif()
  if(NOT resolved EQUAL expected)
    message(SEND_ERROR "from the ${layer} layer, #include ${header}: resolved=${resolved}, expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer include cases wrong")
endif()
