# The parts of the programs and the arrows between them, lowest first. Each
# part is one folder and one library (kalv_PART). A part may include its own
# headers and the public headers of the parts it calls; headers in a part's
# private/ folder are its own alone. kalvex_part_library() links a library to
# the parts it calls, and kalvex_check_includes() checks every #include of a
# part's folder against this table before the part compiles, so that a
# wrong include fails the build. README.md's layout section shows the same
# arrows.
set(KALVEX_PARTS files base kit display dialog port sensor settings command_line calibrate app logger)

set(KALVEX_PART_files_DIR files)
set(KALVEX_PART_files_CALLS)
set(KALVEX_PART_base_DIR platform/base)
set(KALVEX_PART_base_CALLS files)
set(KALVEX_PART_kit_DIR platform/kit)
set(KALVEX_PART_kit_CALLS base)
set(KALVEX_PART_port_DIR platform/port)
set(KALVEX_PART_port_CALLS base files)
set(KALVEX_PART_display_DIR platform/display)
set(KALVEX_PART_display_CALLS kit port base files)
set(KALVEX_PART_dialog_DIR platform/dialog)
set(KALVEX_PART_dialog_CALLS display kit base)
set(KALVEX_PART_sensor_DIR sensor)
set(KALVEX_PART_sensor_CALLS port base files)
set(KALVEX_PART_settings_DIR settings)
set(KALVEX_PART_settings_CALLS files)
set(KALVEX_PART_command_line_DIR command_line)
set(KALVEX_PART_command_line_CALLS)
set(KALVEX_PART_app_DIR app)
set(KALVEX_PART_app_CALLS command_line settings files sensor dialog display kit port base)
set(KALVEX_PART_logger_DIR logger)
set(KALVEX_PART_logger_CALLS app calibrate command_line settings files sensor display kit port base)
set(KALVEX_PART_calibrate_DIR calibrate)
set(KALVEX_PART_calibrate_CALLS command_line settings files)

# kalvex_check_includes(TARGET PART [CHECKED_DIR]): TARGET builds only after
# every #include "..." in PART's folder (or in CHECKED_DIR, the folder of
# PART's tests) passed the check.
function(kalvex_check_includes target part)
  set(dir ${KALVEX_PART_${part}_DIR})
  set(checked ${dir})
  if(ARGC GREATER 2)
    set(checked ${ARGV2})
  endif()
  string(REPLACE "/" "_" check "kalv_${checked}_includes")
  if(NOT TARGET ${check})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${checked}/*.h ${CMAKE_SOURCE_DIR}/${checked}/*.cpp)
    set(allowed)
    foreach(callee IN LISTS KALVEX_PART_${part}_CALLS)
      list(APPEND allowed ${KALVEX_PART_${callee}_DIR})
    endforeach()
    set(all)
    foreach(other IN LISTS KALVEX_PARTS)
      list(APPEND all ${KALVEX_PART_${other}_DIR})
    endforeach()
    string(REPLACE ";" "|" allowed "${allowed}")
    string(REPLACE ";" "|" all "${all}")
    set(stamp ${CMAKE_BINARY_DIR}/include_checks/${check}.checked)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${CMAKE_SOURCE_DIR} -DPART=${part}
              -DPART_DIR=${dir} -DCHECKED_DIR=${checked} "-DALLOWED_DIRS=${allowed}"
              "-DPART_DIRS=${all}"
              -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
      DEPENDS ${files} ${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
              ${CMAKE_SOURCE_DIR}/cmake/parts.cmake
      COMMENT "Checking the includes of ${checked}"
      VERBATIM)
    add_custom_target(${check} DEPENDS ${stamp})
  endif()
  add_dependencies(${target} ${check})
endfunction()

# kalvex_part_library(PART SOURCES...): the part's library, linked to the
# parts it calls, built after its includes were checked.
function(kalvex_part_library part)
  add_library(kalv_${part} STATIC ${ARGN})
  foreach(callee IN LISTS KALVEX_PART_${part}_CALLS)
    target_link_libraries(kalv_${part} PUBLIC kalv_${callee})
  endforeach()
  kalvex_check_includes(kalv_${part} ${part})
endfunction()
