"""The builder library of the content generators (tools/gen_*.py and their section packages).

Every generator writes its JSON through these builders, so a component, a clip or a sound recipe is
written one way wherever it appears:

    files    where the generators write, how they read a designer table, the misspelt-key check
    tables   the designer tables' readers and their keys (content/design/)
    scene    scene and template objects: transforms, renderers, boxes, templates, audio sources
    ui       the interface: rect transforms, elements, images, texts, buttons, the palette
    anim     animation clips, curves, events, animator controllers, their states and transitions
    audio    sound recipes (noise and tone layers, envelopes) and mixers
    fx       particle emitters, muzzle flashes, sparks, tracers, casings
    sprites  pictures: drawn from shapes, from pixels or from a function, with their sprite files
    raster   the small rasteriser the pictures are drawn with
"""
