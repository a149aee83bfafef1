cmake_minimum_required(VERSION 3.25)
# The game scene on crafted simulator settings, twice with one seed: after
# the start-up app-open advert, one on the second return to the app (never
# the first), a bad remote value kept out with its line, the banner up, and
# a background index past the home's four brought back to the last, and
# both runs leaving the same analytics and attribution files and advert trace.
# -DMAKEOVER=...
include(${CMAKE_CURRENT_LIST_DIR}/WorkDir.cmake)
set(settings [[{
  "clock": {"start": "2026-03-09T22:00:00", "timeZone": "Europe/Berlin"},
  "app": {"background": [{"at": 8, "seconds": 1}, {"at": 10, "seconds": 1}]},
  "ads": {"appOpen": {"fillRate": 1, "closeAfter": 2}, "interstitial": {"fillRate": 0.5}},
  "remoteConfig": {"values": {"time_show_ad": "abc", "is_switch_app": "1", "is_show_aoa": "1", "background_ingame": "7"}}
}]])
foreach(run a b)
  file(MAKE_DIRECTORY "${WORK}/${run}")
  file(WRITE "${WORK}/${run}/services.json" "${settings}")
  execute_process(COMMAND ${EMULATOR} "${MAKEOVER}" --headless --seconds 14 --seed 7 --data-dir "${WORK}/${run}"
                          --trace "${WORK}/${run}/trace.jsonl"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    e2e_fail("makeover exited with ${rc}:\n${out}${err}")
  endif()
  file(STRINGS "${WORK}/${run}/trace.jsonl" lines REGEX "\"type\":\"(ad|analytics|attribution)\"")
  list(JOIN lines "\n" services_${run})
  file(READ "${WORK}/${run}/analytics.jsonl" analytics_${run})
  file(READ "${WORK}/${run}/attribution.jsonl" attribution_${run})
endforeach()
file(READ "${WORK}/a/trace.jsonl" trace)
foreach(want "\"type\":\"ad\",\"format\":\"appopen\",\"op\":\"shown\",\"placement\":\"application_pause\""
             "\"name\":\"ads_open_app\",\"params\":[[\"AdsStatus\",\"_success\"],[\"AdsPosition\",\"application_pause\"]]"
             "\"name\":\"af_ads_open_app\""
             "\"name\":\"show_ads_banner\""
             "remote value \\\"time_show_ad\\\" = \\\"abc\\\" is not a whole number; keeping 30"
             "background_ingame 7 names no background; 3 is used")
  string(FIND "${trace}" "${want}" at)
  if(at LESS 0)
    e2e_fail("the trace lacks ${want}:\n${trace}")
  endif()
endforeach()
string(REGEX MATCHALL "\"op\":\"show\",\"placement\":\"application_pause\"" shows "${trace}")
list(LENGTH shows n)
if(NOT n EQUAL 1)
  e2e_fail("${n} app-open adverts on return, expected 1 (the first return is never interrupted):\n${trace}")
endif()
if(NOT services_a STREQUAL services_b OR NOT analytics_a STREQUAL analytics_b OR NOT attribution_a STREQUAL attribution_b)
  e2e_fail("two runs with one seed differ:\n${services_a}\n----\n${services_b}")
endif()
e2e_done()
