# SPDX-License-Identifier: GPL-3.0-or-later
# fish completion for kalvimbra-cli: commands, their options, the words of --sort, --extension
# and --undated, the catalogue's tokens after -t (from "kalvimbra-cli variables"), folders for
# rename and undo, files for exif. The options of each command are those of its --help; the bash and zsh
# completions list the same.

# The catalogue's tokens of the data folder given on the line, or of the program's own.
function __kalvimbra_cli_tokens
    set -l words (commandline -opc)
    set -l data
    for i in (seq (count $words))
        switch $words[$i]
            case --data-dir
                set data --data-dir $words[(math $i + 1)]
            case '--data-dir=*'
                set data --data-dir (string replace -- --data-dir= '' $words[$i])
        end
    end
    # The token, a tab, and the first paragraph of its description.
    kalvimbra-cli variables $data 2>/dev/null | string replace -r '#.*$' ''
end

# The template so far (its quotes taken off) followed by each token its last "<" may begin.
function __kalvimbra_cli_template
    set -l current (commandline -ct | string unescape)
    set -l start (string replace -r '<[^<]*$' '' -- $current)
    for line in (__kalvimbra_cli_tokens)
        echo $start$line
    end
end

function __kalvimbra_cli_folders
    __fish_complete_directories (commandline -ct)
end

set -l commands rename undo exif variables
complete -c kalvimbra-cli -f
complete -c kalvimbra-cli -n "not __fish_seen_subcommand_from $commands" -s h -l help -d "Afficher la liste des commandes"
complete -c kalvimbra-cli -n "not __fish_seen_subcommand_from $commands" -l version -d "Afficher la version du programme"
complete -c kalvimbra-cli -n "not __fish_seen_subcommand_from $commands" -a rename -d "Renommer les fichiers d'un dossier"
complete -c kalvimbra-cli -n "not __fish_seen_subcommand_from $commands" -a undo -d "Rendre leurs noms aux fichiers du dernier renommage"
complete -c kalvimbra-cli -n "not __fish_seen_subcommand_from $commands" -a exif -d "Afficher les informations EXIF d'images"
complete -c kalvimbra-cli -n "not __fish_seen_subcommand_from $commands" -a variables -d "Lister les variables des modèles"

# rename
set -l rename "__fish_seen_subcommand_from rename"
complete -c kalvimbra-cli -n $rename -s t -l template -x -a "(__kalvimbra_cli_template)" -d "Le modèle de nom"
complete -c kalvimbra-cli -n $rename -s f -l filter -x -d "Les fichiers à renommer (motifs séparés par ;)"
complete -c kalvimbra-cli -n $rename -s s -l sort -x -a "name shot creation" -d "Le tri avant la numérotation"
complete -c kalvimbra-cli -n $rename -l video-time -x -a "utc local" -d "L'heure de l'en-tête des vidéos"
complete -c kalvimbra-cli -n $rename -l strip-accents -d "Enlever les accents"
complete -c kalvimbra-cli -n $rename -l replace-spaces -x -d "Remplacer les espaces par TEXTE"
complete -c kalvimbra-cli -n $rename -l replace -x -d "Remplacer TEXTE par celui de --by"
complete -c kalvimbra-cli -n $rename -l by -x -d "Le texte qui remplace celui de --replace"
complete -c kalvimbra-cli -n $rename -l start -x -d "Le premier numéro"
complete -c kalvimbra-cli -n $rename -l extension -x -a "upper lower keep" -d "L'extension des nouveaux noms"
complete -c kalvimbra-cli -n $rename -l undated -x -a "2000 name keep" -d "Le nom d'une photo sans date de prise de vue"
complete -c kalvimbra-cli -n $rename -l shift -x -d "Décaler l'heure de prise de vue de ±HH:MM[:SS]"
complete -c kalvimbra-cli -n $rename -l shift-model -x -d "Ne décaler que les photos de cet appareil"
complete -c kalvimbra-cli -n $rename -l undo -d "Écrire les fichiers d'annulation"
complete -c kalvimbra-cli -n $rename -l no-companions -d "Sans les fichiers associés de même nom"
complete -c kalvimbra-cli -n $rename -s n -l dry-run -d "Afficher le rapport sans rien renommer"
complete -c kalvimbra-cli -n $rename -s y -l yes -d "Répondre oui à toutes les questions"
complete -c kalvimbra-cli -n $rename -l json -d "Une ligne JSON par fichier"
complete -c kalvimbra-cli -n $rename -l data-dir -x -a "(__kalvimbra_cli_folders)" -d "Le dossier des fichiers de données"
complete -c kalvimbra-cli -n $rename -s h -l help -d "Afficher l'aide de la commande"
complete -c kalvimbra-cli -n "$rename; and not string match -q -- '-*' (commandline -ct)" -x -a "(__kalvimbra_cli_folders)"

# undo
set -l undo "__fish_seen_subcommand_from undo"
complete -c kalvimbra-cli -n $undo -s n -l dry-run -d "Afficher ce que ferait l'annulation"
complete -c kalvimbra-cli -n $undo -s h -l help -d "Afficher l'aide de la commande"
complete -c kalvimbra-cli -n "$undo; and not string match -q -- '-*' (commandline -ct)" -x -a "(__kalvimbra_cli_folders)"

# exif
set -l exif "__fish_seen_subcommand_from exif"
complete -c kalvimbra-cli -n $exif -l tag -x -d "N'afficher que cette balise (nom ou numéro)"
complete -c kalvimbra-cli -n $exif -s H -l with-filename -d "Le nom du fichier sur chaque ligne"
complete -c kalvimbra-cli -n $exif -s h -l no-filename -d "Pas de nom de fichier"
complete -c kalvimbra-cli -n $exif -l json -d "Une ligne JSON par fichier"
complete -c kalvimbra-cli -n $exif -l data-dir -x -a "(__kalvimbra_cli_folders)" -d "Le dossier d'exif.ini"
complete -c kalvimbra-cli -n $exif -l help -d "Afficher l'aide de la commande"
complete -c kalvimbra-cli -n $exif -F

# variables
set -l variables "__fish_seen_subcommand_from variables"
complete -c kalvimbra-cli -n $variables -l data-dir -x -a "(__kalvimbra_cli_folders)" -d "Le dossier de Parametres.dat"
complete -c kalvimbra-cli -n $variables -s h -l help -d "Afficher l'aide de la commande"
