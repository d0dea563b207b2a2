# gzip -9n IN > OUT: the compressed file carries neither the name nor the time of IN, so the
# package is the same from build to build.
execute_process(COMMAND gzip -9n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${IN} failed (${rc})")
endif()
