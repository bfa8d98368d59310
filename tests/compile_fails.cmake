# cmake -DCOMPILER=c++ -DINCLUDE=dir -DSOURCE=file.cpp -DREASON=name -P compile_fails.cmake:
# SOURCE must not compile, with an error that names REASON, and must compile with ENDED defined
# (the same code without its fault), so that it fails for that reason alone.
foreach(variant fault ENDED)
    set(define)
    if(variant STREQUAL "ENDED")
        set(define -DENDED)
    endif()
    execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I ${INCLUDE} ${define} ${SOURCE}
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    if(variant STREQUAL "ENDED")
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${SOURCE} with ENDED does not compile either:\n${said}")
        endif()
    elseif(status EQUAL 0)
        message(FATAL_ERROR "${SOURCE} compiled")
    elseif(NOT said MATCHES "error: [^\n]*${REASON}")
        message(FATAL_ERROR "${SOURCE} failed (status ${status}) but no error names ${REASON}:\n"
                            "${said}")
    endif()
endforeach()
message(STATUS "${SOURCE}: refused, the error naming ${REASON}")
