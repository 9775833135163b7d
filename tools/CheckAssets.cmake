# Regenerates one generator's assets into a scratch folder and fails, naming every file that is
# missing or differs and the command that regenerates them, when the committed ones are stale.
#   cmake -DTOOL=<generator> -DARGS=<its arguments before the output folder> -DINTO=<committed folder>
#         -DSCRATCH=<scratch folder> -DCHECK=<assetcheck> -DFIX=<command> -P CheckAssets.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${TOOL} ${ARGS} ${SCRATCH} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CHECK} ${SCRATCH} ${INTO} ${FIX} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${INTO} is out of date")
endif()
