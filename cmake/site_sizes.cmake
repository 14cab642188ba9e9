# Prints the sizes of the page's files, as they are and gzip'ed at level 9
# (as a host would send them), as a Markdown table:
#   cmake -DSITE=build/wasm/site -DSCRATCH=DIR -P cmake/site_sizes.cmake
# The build runs it as the target porukamin_site_sizes.

if(NOT SITE OR NOT SCRATCH)
  message(FATAL_ERROR "usage: cmake -DSITE=DIR -DSCRATCH=DIR -P site_sizes.cmake")
endif()
file(MAKE_DIRECTORY ${SCRATCH})

set(total 0)
set(total_gzipped 0)

# size_of(FILES OUT_BYTES OUT_GZIPPED): the sums over the files.
function(size_of files out_bytes out_gzipped)
  set(bytes 0)
  set(gzipped 0)
  foreach(path IN LISTS files)
    file(SIZE ${path} size)
    get_filename_component(name ${path} NAME)
    set(packed ${SCRATCH}/${name}.gz)
    file(ARCHIVE_CREATE OUTPUT ${packed} PATHS ${path} FORMAT raw COMPRESSION GZip
      COMPRESSION_LEVEL 9)
    file(SIZE ${packed} packed_size)
    math(EXPR bytes "${bytes} + ${size}")
    math(EXPR gzipped "${gzipped} + ${packed_size}")
  endforeach()
  set(${out_bytes} ${bytes} PARENT_SCOPE)
  set(${out_gzipped} ${gzipped} PARENT_SCOPE)
endfunction()

set(lines "| file | bytes | gzip'ed |\n|---|---:|---:|\n")
file(GLOB_RECURSE others RELATIVE ${SITE} ${SITE}/*)
foreach(row
    "index.html" "layout.css" "porukamin.css" "menu_bar.js" "page.js" "announce.js"
    "offline.js" "service-worker.js" "manifest.webmanifest"
    "porukamin.js" "porukamin.wasm" "art/*.svg" "art/*.png" "k0*.wav")
  file(GLOB files RELATIVE ${SITE} ${SITE}/${row})
  if(NOT files)
    message(FATAL_ERROR "no ${row} in ${SITE}: build the target porukamin_site first")
  endif()
  list(REMOVE_ITEM others ${files})
  list(TRANSFORM files PREPEND ${SITE}/)
  size_of("${files}" bytes gzipped)
  math(EXPR total "${total} + ${bytes}")
  math(EXPR total_gzipped "${total_gzipped} + ${gzipped}")
  string(APPEND lines "| `${row}` | ${bytes} | ${gzipped} |\n")
endforeach()
# A file the rows above do not name still counts.
foreach(name IN LISTS others)
  size_of(${SITE}/${name} bytes gzipped)
  math(EXPR total "${total} + ${bytes}")
  math(EXPR total_gzipped "${total_gzipped} + ${gzipped}")
  string(APPEND lines "| `${name}` | ${bytes} | ${gzipped} |\n")
endforeach()
string(APPEND lines "| **all** | **${total}** | **${total_gzipped}** |")
message("${lines}")
