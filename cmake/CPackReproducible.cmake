# Read by cpack before it packages: the packages' time stamps are the
# build's (cmake/Reproducible.cmake), whenever cpack runs.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_PORUKAMIN_SOURCE_DATE_EPOCH})
