# How physics3d reaches Bullet. On desktop Linux the Bullet world (bullet_backend.cpp) is a
# module of its own, lumira2-bullet.so, loaded by the first 3D body (physics3d/bullet_world.h):
# the 2D screens never map Bullet's libraries. Elsewhere (phones, static builds) it is linked.
include(GNUInstallDirs)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT ANDROID)
  set(_bullet_module_default ON)
else()
  set(_bullet_module_default OFF)
endif()
option(LUMIRA_BULLET_MODULE "Load Bullet with the first 3D body instead of linking it"
  ${_bullet_module_default})

set(_bullet_src ${CMAKE_CURRENT_SOURCE_DIR}/physics3d/bullet_backend.cpp)
if(LUMIRA_BULLET_MODULE)
  get_target_property(_physics3d_src lumira_physics3d SOURCES)
  list(REMOVE_ITEM _physics3d_src ${_bullet_src})
  set_property(TARGET lumira_physics3d PROPERTY SOURCES ${_physics3d_src})

  # Installed under <libdir>/lumira2; the build puts it at the same place relative to the
  # programs one folder down (game/, tests/, bench/), so both find it the same way.
  set(LUMIRA_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/lumira2" CACHE INTERNAL "")
  file(RELATIVE_PATH _bullet_from_bin "/p/${CMAKE_INSTALL_BINDIR}" "/p/${LUMIRA_MODULE_DIR}")
  add_library(lumira2-bullet MODULE ${_bullet_src})
  target_include_directories(lumira2-bullet PRIVATE
    $<TARGET_PROPERTY:lumira_physics3d,INTERFACE_INCLUDE_DIRECTORIES>)
  target_link_libraries(lumira2-bullet PRIVATE PkgConfig::BULLET glm::glm)
  set_target_properties(lumira2-bullet PROPERTIES PREFIX ""
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${LUMIRA_MODULE_DIR})
  if(NOT LUMIRA_SANITIZE)
    # Everything it uses must come from Bullet and the C++ runtime, not from the program.
    target_link_options(lumira2-bullet PRIVATE -Wl,--no-undefined)
  endif()
  # Whatever links physics3d gets the module built with it.
  add_dependencies(lumira_physics3d lumira2-bullet)
  target_compile_definitions(lumira_physics3d PUBLIC LUMIRA_BULLET_MODULE=1
    PRIVATE LUMIRA_BULLET_MODULE_PATH="${_bullet_from_bin}/lumira2-bullet.so")
  target_link_libraries(lumira_physics3d PRIVATE ${CMAKE_DL_LIBS})
  install(TARGETS lumira2-bullet LIBRARY DESTINATION ${LUMIRA_MODULE_DIR})
else()
  target_compile_definitions(lumira_physics3d PUBLIC LUMIRA_BULLET_MODULE=0)
  target_link_libraries(lumira_physics3d PRIVATE PkgConfig::BULLET)
endif()
