# Refuses an engine file that includes a header of the game or of the program built on it:
# the engine knows nothing of either. Run by the build before the engine is compiled:
#   cmake -DENGINE_DIR=<engine folder> -DSTAMP=<file to touch when clean> -P CheckEngineIncludes.cmake
file(GLOB_RECURSE files ${ENGINE_DIR}/*.h ${ENGINE_DIR}/*.cpp)
set(found "")
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](game|app)/")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    string(APPEND found "\n  ${file}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "engine/ must not include game/ or app/ headers:${found}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
