# One static library per source folder; sources are listed explicitly by each folder.
#
# A library exports exactly the headers it lists, under the path they are included by
# ("listwindow/nameranking.h"): each library gets an include root of its own in the build tree,
# holding links to its headers only. Who links the library (publicly or privately) sees that
# root; nobody else does. So a file that includes another library's header without linking it
# fails to compile, naming the file and line of the include. A library outside src/ (the test
# and benchmark helpers) exports its folder as it is.
function(qm_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder MATCHES "^\\.\\.")
        target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        set(root ${PROJECT_BINARY_DIR}/exported/${name})
        # Made again at every configuration, so that a header moved away is gone from here too.
        file(REMOVE_RECURSE ${root})
        file(MAKE_DIRECTORY ${root}/${folder})
        foreach(source IN LISTS ARG_SOURCES)
            if(source MATCHES "\\.h$")
                file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${root}/${folder}/${source}
                     SYMBOLIC)
            endif()
        endforeach()
        target_include_directories(${name} PUBLIC ${root})
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
endfunction()
