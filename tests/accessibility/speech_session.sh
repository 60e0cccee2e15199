# What a run with Orca needs around it, sourced by orca_run.sh and by
# bench/screen_reader_wait.sh: a home of its own whose speech goes through
# speech-dispatcher and espeak-ng into ALSA's null device, two processors
# kept busy where asked, and a private X server.

speech_home() { # DIR
  export HOME=$1 XDG_RUNTIME_DIR=$1 XDG_CONFIG_HOME=$1/config XDG_DATA_HOME=$1/data
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME"
  printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
  printf '%s\n' 'AudioOutputMethod "alsa"' \
    'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' 'DefaultModule espeak-ng' \
    >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
}

keep_busy() { # two CPU-bound processes, their numbers in $burners
  burners=""
  for _ in 1 2; do
    sh -c 'while :; do :; done' &
    burners="$burners $!"
  done
}

start_x() { # the server's number in $xvfb_pid, and DISPLAY
  local number
  exec 5< <(Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
    echo "pid $!")
  read -r _ xvfb_pid <&5
  read -r number <&5
  export DISPLAY=":$number"
}
