#!/usr/bin/env python3
"""Include graph between the folders of src/.

Prints, for each pair of folders, how many #include lines of the first name a
header of the second, then the cycles between folders and the includes that go
up the declared order of layers (COUCHES below). Exits 1 when there is a cycle,
an upward include or a folder missing from COUCHES, 0 otherwise; with --report
it prints the same and exits 0, so that the graph can be watched while the
cycles are still there.

Usage: tools/include_graph.py [--report] [--src DIR]
"""

import argparse
import os
import re
import sys

# Layers from the bottom up: a folder may include its own headers and those of
# the folders before it, never those after it.
COUCHES = ["base", "station", "rows", "results", "writers", "databases", "conversion", "delivery", "run"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc")


def lit_includes(src):
    """(folder, included folder, file, line number) for every quoted include
    of a source under src/ that names a folder of src/ (a bare name is a
    header of the file's own folder)."""
    dossiers = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    aretes = []
    for dossier in sorted(dossiers):
        for racine, _, fichiers in os.walk(os.path.join(src, dossier)):
            for nom in sorted(fichiers):
                if not nom.endswith(EXTENSIONS):
                    continue
                chemin = os.path.join(racine, nom)
                with open(chemin, encoding="utf-8", errors="replace") as f:
                    for numero, ligne in enumerate(f, 1):
                        m = INCLUDE.match(ligne)
                        if not m:
                            continue
                        cible = m.group(1).split("/")
                        inclus = cible[0] if len(cible) > 1 and cible[0] in dossiers else dossier
                        aretes.append((dossier, inclus, os.path.relpath(chemin, os.path.dirname(src)), numero))
    return sorted(dossiers), aretes


def composantes(noeuds, voisins):
    """Strongly connected groups of more than one folder (Tarjan)."""
    index, bas, pile, sur_pile, groupes = {}, {}, [], set(), []

    def visite(n):
        index[n] = bas[n] = len(index)
        pile.append(n)
        sur_pile.add(n)
        for v in sorted(voisins.get(n, ())):
            if v not in index:
                visite(v)
                bas[n] = min(bas[n], bas[v])
            elif v in sur_pile:
                bas[n] = min(bas[n], index[v])
        if bas[n] == index[n]:
            groupe = []
            while True:
                v = pile.pop()
                sur_pile.discard(v)
                groupe.append(v)
                if v == n:
                    break
            if len(groupe) > 1:
                groupes.append(sorted(groupe, key=rang))
    for n in noeuds:
        if n not in index:
            visite(n)
    return groupes


def rang(dossier):
    return COUCHES.index(dossier) if dossier in COUCHES else len(COUCHES)


def main():
    parser = argparse.ArgumentParser(description="Include graph between the folders of src/.")
    parser.add_argument("--report", action="store_true", help="print the graph and its faults, exit 0")
    parser.add_argument("--src", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src"))
    args = parser.parse_args()
    src = os.path.normpath(args.src)

    dossiers, aretes = lit_includes(src)
    comptes = {}
    for de, vers, _, _ in aretes:
        if de != vers:
            comptes[(de, vers)] = comptes.get((de, vers), 0) + 1
    voisins = {}
    for de, vers in comptes:
        voisins.setdefault(de, set()).add(vers)

    print("Layers, bottom up: " + " < ".join(COUCHES))
    print("Includes between folders of %s:" % args.src if args.src != parser.get_default("src") else
          "Includes between folders of src/:")
    for de in sorted(dossiers, key=rang):
        for vers in sorted(voisins.get(de, ()), key=rang):
            sens = "  UPWARD" if rang(vers) > rang(de) else ""
            print("  %-10s -> %-10s %4d%s" % (de, vers, comptes[(de, vers)], sens))

    fautes = 0
    inconnus = [d for d in dossiers if d not in COUCHES]
    for d in inconnus:
        print("Folder not in the layer list: %s" % d)
        fautes += 1

    paires = sorted({tuple(sorted((de, vers), key=rang)) for de, vers in comptes if (vers, de) in comptes},
                    key=lambda p: (rang(p[0]), rang(p[1])))
    groupes = composantes(sorted(dossiers, key=rang), voisins)
    # A cycle through three folders or more shows as a group without a pair.
    longs = [g for g in groupes if not any(a in g and b in g for a, b in paires)]
    print("Cycles: %d" % (len(paires) + len(longs)))
    for a, b in paires:
        print("  %s <-> %s" % (a, b))
    for groupe in longs:
        print("  cycle through %s" % ", ".join(groupe))
    for groupe in groupes:
        if len(groupe) > 2 and groupe not in longs:
            print("  one knot: %s" % ", ".join(groupe))
    fautes += len(paires) + len(longs)

    montantes = [(de, vers, f, n) for de, vers, f, n in aretes
                 if de != vers and de in COUCHES and vers in COUCHES and rang(vers) > rang(de)]
    print("Upward includes: %d" % len(montantes))
    for de, vers, fichier, numero in montantes:
        print("  %s:%d: %s -> %s" % (fichier, numero, de, vers))
    fautes += len(montantes)

    if args.report:
        return 0
    if fautes:
        print("include graph: FAILED (%d fault(s))" % fautes, file=sys.stderr)
        return 1
    print("include graph: OK")
    return 0


if __name__ == "__main__":
    sys.exit(main())
