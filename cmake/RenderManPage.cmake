# Renders a manual page from its scdoc source: -DSCDOC=<scdoc> -DINPUT=<page.scd>
# -DOUTPUT=<page> -DVERSION=<version> -DDATE=<YYYY-MM-DD>. Writes OUTPUT and OUTPUT.gz (as
# installed). The page is dated with the release's date, not the build's, so the same sources
# give the same page.
cmake_minimum_required(VERSION 3.25)
file(READ ${INPUT} source)
string(REPLACE "@VERSION@" "${VERSION}" source "${source}")
file(WRITE ${OUTPUT}.scd "${source}")
execute_process(COMMAND date -u -d ${DATE} +%s OUTPUT_VARIABLE epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the release date ${DATE} is not a date")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch} ${SCDOC}
                INPUT_FILE ${OUTPUT}.scd OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "scdoc could not render ${INPUT}")
endif()
# gzip -n: no name or time stamp inside, so the same page gives the same bytes.
execute_process(COMMAND gzip -9 -n -f -k ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${OUTPUT}")
endif()
