# Copies the files matching PATTERNS ("|"-separated globs) into the corpus folder CORPUS, as
# "seed-" and the file's name, so the fuzzer's own finds stay apart from them.
# Usage: cmake -DCORPUS=folder -DPATTERNS=glob|glob -P copy_seeds.cmake
file(MAKE_DIRECTORY ${CORPUS})
string(REPLACE "|" ";" patterns "${PATTERNS}")
set(found 0)
foreach(pattern ${patterns})
  file(GLOB files ${pattern})
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    configure_file(${file} ${CORPUS}/seed-${name} COPYONLY)
    math(EXPR found "${found} + 1")
  endforeach()
endforeach()
if(patterns AND found EQUAL 0)
  message(STATUS "No sample files for the corpus ${CORPUS} yet")
endif()
