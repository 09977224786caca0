#!/usr/bin/env python3
"""Fails when the program's includes go round in a circle, between two file pairs (a.h and a.cpp
count as one) or between folders, so that each part can be read and built from the ones below."""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def pair(path):
    return os.path.splitext(path)[0]


def circles(graph):
    """The strongly connected parts of more than one node (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for other in sorted(graph.get(node, ())):
            if other not in index:
                visit(other)
                low[node] = min(low[node], low[other])
            elif other in on_stack:
                low[node] = min(low[node], index[other])
        if low[node] == index[node]:
            part = []
            while True:
                other = stack.pop()
                on_stack.discard(other)
                part.append(other)
                if other == node:
                    break
            if len(part) > 1:
                found.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main(folders):
    sources = {}
    for folder in folders:
        for name in os.listdir(folder):
            if name.endswith(('.h', '.cpp')):
                sources[name] = os.path.join(folder, name)
    pairs, between_folders = defaultdict(set), defaultdict(set)
    for path in sources.values():
        with open(path, encoding='utf-8') as source:
            for line in source:
                match = INCLUDE.match(line)
                target = match and sources.get(os.path.basename(match.group(1)))
                if target and pair(target) != pair(path):
                    pairs[pair(path)].add(pair(target))
                    if os.path.dirname(target) != os.path.dirname(path):
                        between_folders[os.path.dirname(path)].add(os.path.dirname(target))
    found = circles(pairs) + circles(between_folders)
    for part in found:
        print('includes in a circle:', ' -> '.join(part))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
