"""Writes seed files into fuzz/corpus/<target>/ for the corpus scripts."""
import os

top = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'corpus')


def write(folder, name, data):
    os.makedirs(os.path.join(top, folder), exist_ok=True)
    with open(os.path.join(top, folder, name), 'wb') as f:
        f.write(data)


def write_all(folder, seeds):
    """Writes each (name, bytes) pair of the dictionary."""
    for name, data in seeds.items():
        write(folder, name, data)
