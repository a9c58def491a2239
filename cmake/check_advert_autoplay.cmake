# The built-in player plays four levels with the debug advert backend on a fresh data folder; the
# analytics file of the run then counts the banner shown once and every interstitial shown between
# levels as completed, on the "LevelComplete" placement, with at least one of them.
#   cmake -DTHRONG=path/to/throng -DDATA=folder -P check_advert_autoplay.cmake
file(REMOVE_RECURSE "${DATA}")
execute_process(COMMAND "${THRONG}" --headless --autoplay --levels 0-3 --ads debug --data-dir "${DATA}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "4 levels played, 4 won, 0 lost")
  message(FATAL_ERROR "the autoplay run failed (exit code ${rc}):\n${out}")
endif()
file(STRINGS "${DATA}/analytics.jsonl" lines)
function(count name out_var)
  set(n 0)
  foreach(line IN LISTS lines)
    string(FIND "${line}" "\"name\":\"${name}\"" at)
    if(NOT at EQUAL -1)
      math(EXPR n "${n} + 1")
    endif()
  endforeach()
  set(${out_var} ${n} PARENT_SCOPE)
endfunction()
count("AdsEstimation:Banner:Show" banner)
count("AdsEstimation:Interstitial:Show" shown)
count("AdsEstimation:Interstitial:Completed" completed)
count("AdsEstimation:Interstitial:Placement:LevelComplete:Show" placedShown)
count("AdsEstimation:Interstitial:Placement:LevelComplete:Completed" placedCompleted)
message("banner shows ${banner}, interstitials shown ${shown}, completed ${completed}")
if(NOT banner EQUAL 1)
  message(FATAL_ERROR "expected one banner show event, found ${banner}")
endif()
if(shown LESS 1 OR NOT completed EQUAL shown OR NOT placedShown EQUAL shown
   OR NOT placedCompleted EQUAL shown)
  message(FATAL_ERROR "expected every interstitial shown (at least one) to be completed on the "
                      "LevelComplete placement: ${shown} shown, ${completed} completed, "
                      "${placedShown} and ${placedCompleted} by placement")
endif()
