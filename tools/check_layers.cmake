# Checks every #include of the engine and the windows against the layer order: a folder's
# files include only folders below it, a gui/ file also the gui/ folders below, never a
# folder above or at the same height. Prints each offending include with its file and line.
#
#   cmake -DSOURCE_DIR=<top of the tree> "-DLAYERS=ui;config;..." -P check_layers.cmake

if(NOT SOURCE_DIR OR NOT LAYERS)
  message(FATAL_ERROR "check_layers: SOURCE_DIR and LAYERS are needed")
endif()

set(faults 0)
foreach(folder IN LISTS LAYERS)
  list(FIND LAYERS ${folder} height)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    string(FIND "${file}" "/gui/" gui_at)
    file(STRINGS ${SOURCE_DIR}/${file} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^#include \"([a-z_]+)/([^\"]*)\"")
        continue()
      endif()
      set(target ${CMAKE_MATCH_1})
      set(rest ${CMAKE_MATCH_2})
      list(FIND LAYERS ${target} target_height)
      if(target_height EQUAL -1)
        continue()  # not a subsystem folder
      endif()
      set(fault "")
      if(target STREQUAL folder)
        if(gui_at EQUAL -1 AND rest MATCHES "^gui/")
          set(fault "an engine file includes a window")
        endif()
      elseif(target_height GREATER height)
        set(fault "goes up to ${target}")
      elseif(gui_at EQUAL -1 AND rest MATCHES "^gui/")
        set(fault "an engine file includes a window")
      endif()
      if(fault)
        message("${file}:${number}: ${line}: ${fault}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults GREATER 0)
  message(FATAL_ERROR "${faults} includes go against the layer order: ${LAYERS}")
endif()
message("every include follows the layer order: ${LAYERS}")
