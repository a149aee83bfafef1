"""The one palette: skin tones, hair colours, outfits and make-up shades."""

# Skin tones from light to deep, each with its own shade, inner (ear, nose),
# blush and natural lip colour.
TONES = {
    "light":  dict(skin="#FBD9C4", shade="#F6C9AE", inner="#EBAF92", nose="#F0B298", blush="#FF8FA3",
                   lip="#E07A7F", lipdark="#C2504F", neck="#E8B092"),
    "medium": dict(skin="#EFC09A", shade="#E5AE86", inner="#D8956E", nose="#DE9E78", blush="#F48383",
                   lip="#CF6B6B", lipdark="#A84A4C", neck="#D99C74"),
    "brown":  dict(skin="#C98D62", shade="#BA7C52", inner="#A86A42", nose="#B07248", blush="#E27470",
                   lip="#A95650", lipdark="#86403D", neck="#AE7048"),
    "deep":   dict(skin="#8E5B3C", shade="#7E4E32", inner="#6E4129", nose="#73452C", blush="#C65F5A",
                   lip="#7F3E38", lipdark="#60302B", neck="#704329"),
}

# Hair: base, highlight, the back layer's darker tone, and the brow colour.
HAIR = {
    # natural
    "brown":    dict(front="#7A4630", light="#9A6244", back="#6A3D28", brow="#5A3420"),
    "chestnut": dict(front="#4F2E22", light="#6E4434", back="#43261C", brow="#3A2218"),
    "red":      dict(front="#D65A33", light="#EE8A5C", back="#C8502E", brow="#9A3A1E"),
    "blonde":   dict(front="#E6BC62", light="#F6DA98", back="#D6A94E", brow="#A77C3A"),
    "black":    dict(front="#33272B", light="#54444C", back="#2A2024", brow="#2A1E20"),
    # fun (also the three dye colours)
    "pink":     dict(front="#F48FB1", light="#F8BBD0", back="#EC7FA6", brow="#8A5A48"),
    "lavender": dict(front="#B39DDB", light="#D6C9EE", back="#A48BD0", brow="#6A4E3C"),
    "mint":     dict(front="#5CC8B8", light="#A2E6DA", back="#4CB6A6", brow="#5A3A2A"),
}
NATURAL = ["brown", "chestnut", "red", "blonde", "black"]
DYES = ["pink", "lavender", "mint"]

# Outfits: main colour, seam shade, collar highlight.
OUTFITS = {
    "teal":   ("#3BB3AE", "#2F9C97", "#8FDCD6"),
    "green":  ("#5DBB63", "#4AA350", "#A8E2A6"),
    "pink":   ("#F48FB1", "#E57398", "#FBD0DF"),
    "purple": ("#9575CD", "#7E5FBA", "#CDBDEB"),
    "yellow": ("#FFCA5F", "#F0B444", "#FFE7AA"),
    "blue":   ("#5C8FD6", "#4A79BE", "#A9C6EE"),
    "orange": ("#FF9E6B", "#EE8552", "#FFD0B3"),
    "sage":   ("#8DB596", "#77A082", "#C6DEC9"),
}

DARK = "#3B2B2B"      # the darkest line colour: warm brown, never black
BROWN = "#5D4037"
WHITE = "#FFFFFF"
CREAM = "#FBF5EA"
FOAM_RIM = "#B7C7D3"  # foam bubbles: white with grey-blue rims

LIPSTICK = {"red": ("#D93A4F", "#B82A40"), "pink": ("#F06292", "#D94A7C"), "coral": ("#FF8A65", "#E8704C")}
SHADOW = {"pink": "#F48FB1", "purple": "#9575CD", "gold": "#F2B84B"}
LENS = {"blue": ("#4FA3E0", "#2F7FC0"), "green": ("#5DBB63", "#3E9A48"), "violet": ("#A685E2", "#7E5FBA")}
BLUSH = {"pink": "#FF8FA3", "peach": "#FFAB85", "berry": "#E5739A"}
POLISH = {"pink": ("#F06292", "#F8BBD0"), "purple": ("#9575CD", "#CDBDEB"), "mint": ("#4DB6AC", "#A2E6DA")}
