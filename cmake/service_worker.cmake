# Writes the page's service worker from its template, with the version, the
# list of the site's files it keeps, each with the start of its SHA-256, and
# a digest of them all:
#   cmake -DSITE=DIR -DFILES=a,b,... -DVERSION=X.Y.Z -DTEMPLATE=IN -DOUTPUT=JS
#         -P cmake/service_worker.cmake
# FILES are relative to SITE. The build runs it once every file of the site
# is made; the same files give the same bytes.

foreach(var SITE FILES VERSION TEMPLATE OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "service_worker.cmake needs -D${var}=...")
  endif()
endforeach()

string(REPLACE "," ";" names "${FILES}")
list(SORT names)
set(quoted "")
set(sums "")
foreach(name IN LISTS names)
  file(SHA256 ${SITE}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
  string(SUBSTRING ${sum} 0 16 short)
  list(APPEND quoted "  ['${name}', '${short}']")
endforeach()
string(SHA256 digest "${sums}")
# A file in the site's folder that the list leaves out would be missing
# offline (or is left from an older build).
file(GLOB_RECURSE present RELATIVE ${SITE} ${SITE}/*)
get_filename_component(worker ${OUTPUT} NAME)
list(REMOVE_ITEM present ${names} ${worker})
foreach(name IN LISTS present)
  message(WARNING "${SITE}/${name} is in the site but not in its list of files: "
    "the service worker does not keep it")
endforeach()
string(SUBSTRING ${digest} 0 16 BUILD)
list(JOIN quoted ",\n" FILES)
set(PORUKAMIN_VERSION ${VERSION})
configure_file(${TEMPLATE} ${OUTPUT} @ONLY NEWLINE_STYLE UNIX)
