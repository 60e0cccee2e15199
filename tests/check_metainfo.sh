#!/bin/sh
# Validates the AppStream metainfo as software centres read it. The project
# has no web site to name as its homepage: AppStream 1.0 warns of that, and
# the warning is taken as a note there (older AppStream does not know the
# finding, nor lets it be named). Every other finding still fails the check.
set -eu
metainfo=$1
case "$(appstreamcli --version)" in
  *"version: 0."*) exec appstreamcli validate --no-net "$metainfo" ;;
  *) exec appstreamcli validate --no-net --override=url-homepage-missing=info "$metainfo" ;;
esac
