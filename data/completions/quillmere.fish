# fish completion for quillmere
complete -c quillmere -f -a '(__fish_complete_suffix .birthdays)'
complete -c quillmere -l print -d 'Print the announcement to standard output and exit'
complete -c quillmere -l ics -d 'Print the birthdays as an iCalendar feed and exit'
complete -c quillmere -l years -x -d 'With --ics: one event per year for N years, with the age'
complete -c quillmere -l date -x -d 'Take the given day as today (YYYY-MM-DD, with --print or --ics)'
complete -c quillmere -l with-kind -d 'Begin each printed row with its kind (with --print)'
complete -c quillmere -s v -l version -d 'Print the version and exit'
complete -c quillmere -s h -l help -d 'Print the options and exit'
