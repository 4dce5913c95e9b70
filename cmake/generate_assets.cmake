# Writes assets/assets.h from data/assets.tsv: every picture and wave by name, with its size or
# rate, so the game and the tools spell no resource number twice.
#   cmake -DTABLE=data/assets.tsv -DOUTPUT=generated/assets/assets.h -P generate_assets.cmake
file(STRINGS "${TABLE}" rows ENCODING UTF-8)
cmake_minimum_required(VERSION 3.25)
set(pictures "")
set(waves "")
set(picture_list "")
set(wave_list "")
set(names "")
foreach(row IN LISTS rows)
  if(row MATCHES "^#" OR row MATCHES "^type\t" OR row STREQUAL "")
    continue()
  endif()
  string(REPLACE ";" "," row "${row}")
  string(REPLACE "\t" ";" fields "${row}")
  list(LENGTH fields count)
  if(NOT count EQUAL 7)
    message(FATAL_ERROR "${TABLE}: a row needs 7 tab-separated fields: ${row}")
  endif()
  list(GET fields 0 type)
  list(GET fields 1 id)
  list(GET fields 2 a)
  list(GET fields 3 b)
  list(GET fields 4 orientation)
  list(GET fields 5 role)
  list(GET fields 6 name)
  if(NOT name MATCHES "^[A-Z][A-Za-z0-9]*$")
    message(FATAL_ERROR "${TABLE}: bad name '${name}' for ${type} ${id}")
  endif()
  if("${type}:${name}" IN_LIST names)
    message(FATAL_ERROR "${TABLE}: name ${name} given twice")
  endif()
  list(APPEND names "${type}:${name}")
  if(type STREQUAL "PCT")
    if(orientation STREQUAL "upright")
      set(upright true)
    else()
      set(upright false)
    endif()
    string(APPEND pictures
      "inline constexpr assets::Picture k${name}{${id}, ${a}, ${b}, ${upright}, \"${name}\", R\"r(${role})r\"};\n")
    string(APPEND picture_list "    pic::k${name},\n")
  elseif(type STREQUAL "WAVE")
    string(APPEND waves
      "inline constexpr assets::Wave k${name}{${id}, ${a}, ${b}, \"${name}\", R\"r(${role})r\"};\n")
    string(APPEND wave_list "    wav::k${name},\n")
  else()
    message(FATAL_ERROR "${TABLE}: unknown type ${type}")
  endif()
endforeach()

set(text "// Generated from data/assets.tsv at build time; edit that table, not this file.
#pragma once

#include <cstdint>

namespace assets {

// A picture resource and its size in display memory (portrait); upright pictures are stored as
// seen on an upright device, all others turned a quarter turn.
struct Picture {
    uint32_t id;
    int32_t width;
    int32_t height;
    bool upright;
    const char* name;
    const char* role;
};

// An 8-bit mono wave resource, its sample rate and length.
struct Wave {
    uint32_t id;
    uint32_t rate;
    double seconds;
    const char* name;
    const char* role;
};

}  // namespace assets

namespace pic {
${pictures}}  // namespace pic

namespace wav {
${waves}}  // namespace wav

namespace assets {

// Every resource the game uses, in table order.
inline constexpr Picture kPictures[] = {
${picture_list}};
inline constexpr Wave kWaves[] = {
${wave_list}};

}  // namespace assets
")
# Rewrite only on change, so an edit elsewhere in the table's folder rebuilds nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
