# Renders a manual page from its scdoc source: -DSCDOC=<scdoc> -DINPUT=<page.scd>
# -DOUTPUT=<page> -DVERSION=<version>. Writes OUTPUT and OUTPUT.gz (as installed).
file(READ ${INPUT} source)
string(REPLACE "@VERSION@" "${VERSION}" source "${source}")
file(WRITE ${OUTPUT}.scd "${source}")
execute_process(COMMAND ${SCDOC} INPUT_FILE ${OUTPUT}.scd OUTPUT_FILE ${OUTPUT}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scdoc could not render ${INPUT}")
endif()
# gzip -n: no name or time stamp inside, so the same page gives the same bytes.
execute_process(COMMAND gzip -9 -n -f -k ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
endif()
