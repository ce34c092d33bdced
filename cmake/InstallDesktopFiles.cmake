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

# The app lock's PAM service goes where PAM reads it: GNUInstallDirs' system configuration
# folder for this prefix (/etc for /usr and /, /etc/opt/<name> for /opt/<name>, <prefix>/etc
# otherwise). GNUInstallDirs works that out from the configured prefix only, so it is worked out
# again here from the prefix of this install.
set(sysconfdir "${QUORSPAN_SYSCONFDIR}")
if(NOT IS_ABSOLUTE "${sysconfdir}")
  if(prefix MATCHES "^(/usr)?$")
    set(sysconfdir "/${sysconfdir}")
  elseif(prefix MATCHES "^/opt/" AND NOT prefix MATCHES "^/opt/homebrew")
    set(sysconfdir "/${sysconfdir}${prefix}")
  else()
    set(sysconfdir "${prefix}/${sysconfdir}")
  endif()
endif()
file(INSTALL DESTINATION "${sysconfdir}/pam.d" TYPE FILE FILES "${QUORSPAN_PAM_SERVICE}")
