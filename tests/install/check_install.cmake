# Installs the build under a temporary DESTDIR and checks that every installed file is where the
# programs, the desktop, the icon theme, man, AppStream and udev look for it; once with the
# prefix /usr (udev's rule below /usr) and once with /usr/local (the rule in /etc).
# Run by CTest with -DBUILD=<build folder>.
set(root ${BUILD}/install-check)

function(install_into prefix)
  file(REMOVE_RECURSE ${root})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
                          ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                  RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install --prefix ${prefix} failed: ${result}")
  endif()
endfunction()

function(expect_installed)
  foreach(file ${ARGN})
    if(NOT EXISTS ${root}/${file})
      message(FATAL_ERROR "not installed: /${file}")
    endif()
  endforeach()
endfunction()

install_into(/usr)
set(icons usr/share/icons/hicolor)
expect_installed(
  usr/bin/vyn-programmer usr/bin/vynctl usr/bin/vyn-unit-sim usr/bin/vyn-server-sim
  usr/share/vyn-programmer/Values.i usr/share/vyn-programmer/Default.b
  usr/share/vyn-programmer/vyn_logo.png
  usr/share/applications/vyn-programmer.desktop
  ${icons}/48x48/apps/vyn-programmer.png ${icons}/128x128/apps/vyn-programmer.png
  ${icons}/256x256/apps/vyn-programmer.png ${icons}/scalable/apps/vyn-programmer.svg
  usr/share/man/man1/vynctl.1.gz
  usr/share/metainfo/de.kemb.vyn_programmer.metainfo.xml
  usr/lib/udev/rules.d/70-vyn-zix.rules)
if(EXISTS ${root}/etc)
  message(FATAL_ERROR "an installation into /usr wrote below /etc")
endif()

install_into(/usr/local)
expect_installed(usr/local/bin/vynctl etc/udev/rules.d/70-vyn-zix.rules)
file(REMOVE_RECURSE ${root})
