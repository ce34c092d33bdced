# Runs at install time (`cmake --install`), when the prefix is final: `--prefix` may differ from
# the one the build was configured with. Expects QUORSPAN_DESKTOP_IN, QUORSPAN_DESKTOP_NAME,
# QUORSPAN_STAGING, QUORSPAN_PAM_SERVICE and QUORSPAN_SYSCONFDIR (as configured, maybe relative).

# The launcher entry starts the installed program by its absolute path, so it works before the
# prefix's bin folder is on the session's PATH. A path with characters the entry's Exec key
# reserves is quoted and escaped as the desktop entry format asks.
string(REGEX REPLACE "/+$" "" prefix "${CMAKE_INSTALL_PREFIX}")
set(exec "${prefix}/bin/quorspan")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\\\><~|&;$*?#()`]")
  string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
  string(REPLACE "\"" "\\\\\"" exec "${exec}")
  string(REPLACE "`" "\\\\`" exec "${exec}")
  string(REPLACE "$" "\\\\$" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
set(QUORSPAN_EXEC "${exec}")
configure_file("${QUORSPAN_DESKTOP_IN}" "${QUORSPAN_STAGING}/${QUORSPAN_DESKTOP_NAME}" @ONLY)
file(INSTALL DESTINATION "${prefix}/share/applications" TYPE FILE
  FILES "${QUORSPAN_STAGING}/${QUORSPAN_DESKTOP_NAME}")

# The app lock's PAM service goes where PAM reads it, /etc/pam.d, for any prefix outside the home
# folder of whoever installs (/usr, /usr/local, /opt/<name>: an install for every account). PAM
# reads no other folder, so a prefix-relative one (<prefix>/etc, or /etc/opt/<name> as
# GNUInstallDirs has it) would leave the service unread. A per-user prefix cannot write to /etc:
# its copy goes to <prefix>/etc/pam.d, unread, for the user to copy by hand (docs/desktop.md). A
# system configuration folder configured as an absolute path is taken as given.
set(sysconfdir "${QUORSPAN_SYSCONFDIR}")
if(NOT IS_ABSOLUTE "${sysconfdir}")
  set(home "$ENV{HOME}")
  string(REGEX REPLACE "/+$" "" home "${home}")
  set(per_user FALSE)
  if(IS_ABSOLUTE "${home}" AND NOT home STREQUAL "")
    cmake_path(IS_PREFIX home "${prefix}" NORMALIZE per_user)
  endif()
  if(per_user)
    set(sysconfdir "${prefix}/${sysconfdir}")
  else()
    set(sysconfdir "/${sysconfdir}")
  endif()
endif()
file(INSTALL DESTINATION "${sysconfdir}/pam.d" TYPE FILE FILES "${QUORSPAN_PAM_SERVICE}")
