"""What the guns fire and throw out: the player's bullet, the visual bullet with its tracer and the
impacts it leaves by surface, and the spent casing."""
from content.fx import FX, burst, casing, line_tracer
from content.scene import destroy_after, template
from content.scene import material as mat


def impact_fx(name, main, extra=(), mark=None, life=1.5):
    """An impact: its main spray along the surface normal (the object's up axis), further layers
    as children, and optionally a mark lying on the surface that stays as long as the impact."""
    kids = [{"name": f"{name}_{i}", "components": [e]} for i, e in enumerate(extra)]
    if mark:
        # Sprite renderers draw in their XY plane: laid into the surface, facing out of it.
        kids.append({"name": "Mark", "transform": {"rotation": [-90, 0, 0]}, "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": FX + mark + ".json"}}]})
    obj = {"name": name, "components": [main, destroy_after(life)]}
    if kids:
        obj["children"] = kids
    return template(f"templates/fx/{name}.json", obj)


def projectile_templates():
    # What a shot leaves where it lands, by surface (the level's tags): on stone a puff of dust and
    # chips and a bullet hole that stays for the rest of the battle; on wood splinters, a tan puff
    # and a hole; sparks streaking off metal around a bright nick; on a body a hit flash and a spray
    # of blood drops; anything else a plain puff. Flashes and sparks are light: they add to what is
    # behind them, and glow.
    def puff(colour, size=0.09):
        return burst(6, 0.9, size, 0.6, 0.15, colour + [0.75], colour + [0], sprite=FX + "smoke.json",
                     randomRotation=True, endSizeFactor=2.2)

    def grit(colour, count=8, speed=2.4, size=0.018):
        return burst(count, speed, size, 0.4, 1.2, colour + [1], colour + [0], cone=40, sprite=FX + "drop.json")

    stone = impact_fx("impact_stone", puff([0.74, 0.72, 0.68]), [grit([0.5, 0.48, 0.44])], mark="bullet_hole", life=30)
    wood = impact_fx("impact_wood", grit([0.62, 0.45, 0.25], count=10, speed=3.0, size=0.022),
                     [puff([0.78, 0.66, 0.48], 0.07)], mark="bullet_hole", life=30)
    dust = impact_fx("impact_dust", puff([0.72, 0.7, 0.66]), [grit([0.45, 0.42, 0.38])], life=2)
    sparks = impact_fx("impact_sparks", burst(12, 4.5, 0.014, 0.22, 1.2, [1, 0.9, 0.5, 1], [1, 0.45, 0.1, 0], cone=70,
                                              sprite=FX + "spark.json", stretch=0.025, blend="Additive",
                                              glowSize=4, glowStrength=0.2),
                       [burst(1, 0, 0.22, 0.06, 0, [1, 0.95, 0.7, 1], [1, 0.6, 0.2, 0], sprite=FX + "flash.json",
                              randomRotation=True, blend="Additive", glowSize=3, glowStrength=0.3)])
    flesh = impact_fx("impact_flesh", burst(8, 1.8, 0.04, 0.35, 1, [0.7, 0.03, 0.03, 1], [0.35, 0, 0, 0],
                                            sprite=FX + "drop.json"),
                      [burst(1, 0, 0.42, 0.09, 0, [1, 1, 0.95, 1], [1, 0.3, 0.2, 0], sprite=FX + "hit.json",
                             randomRotation=True, endSizeFactor=1.4, blend="Additive")])
    template("templates/weapons/visual_bullet.json", {
        "name": "VisualBullet", "components": [
            {"type": "Rigidbody", "fields": {"mass": 0.02, "useGravity": False}},
            {"type": "ImpactFx", "fields": {
                "wood": wood, "stone": stone, "metal": sparks, "flesh": flesh, "other": dust,
                "woodSound": "impact_wood", "stoneSound": "impact_stone", "metalSound": "impact_metal",
                "fleshSound": "impact_flesh", "otherSound": "impact_dirt"}},
            destroy_after(0.6)],
        "children": [line_tracer(1.6, 0.008, [1, 0.93, 0.7], min_distance=2.5)]})
    casing("templates/weapons/casing.json", [0.012, 0.012, 0.03], mat("line"), 2.2, 2.5)
    template("templates/weapons/bullet_player.json", {
        "name": "PlayerBullet", "components": [
            # The shot's impulse is fixed: a light bullet crosses a zone (about 20 m) in an eighth of a
            # second of game time, so one fired at the end of a zone lands before its kill check.
            {"type": "Rigidbody", "fields": {"mass": 0.25, "useGravity": False, "continuous": True}},
            {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.06}},
            {"type": "BulletDistance", "fields": {"ImFlyToImmortal": False}}],
        "children": [line_tracer(1.2, 0.01, [1, 0.93, 0.7], min_distance=1.2)]})
