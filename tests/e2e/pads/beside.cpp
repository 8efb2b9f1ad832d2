// Nothing: a library whose name, as the stand-in SDL is linked against it, is the path of the
// system's own SDL, which is therefore loaded beside the stand-in wherever the stand-in is.
